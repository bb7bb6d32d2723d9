#ifndef QUORVANTIS_TESTS_PLATFORM_OPEN_RECORDER_H
#define QUORVANTIS_TESTS_PLATFORM_OPEN_RECORDER_H

#ifdef __cplusplus
extern "C" {
#endif

/*
 * The program's open() stands in front of the C library's for every library
 * it loads, and notes the flags of each open of a path that begins with the
 * prefix set here (none while it is null): how many there were, and the
 * flags that every one of them had (all bits while there were none).
 */
void RecordOpensUnder(const char *prefix);
int FlagsOfEveryRecordedOpen(void);
int RecordedOpenCount(void);

#ifdef __cplusplus
}
#endif

#endif
