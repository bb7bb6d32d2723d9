#ifndef QUORVANTIS_CONSUMER_FROM_C_H
#define QUORVANTIS_CONSUMER_FROM_C_H

#ifdef __cplusplus
extern "C" {
#endif

/* The number of failed checks in from_c.c. */
int ConsumerCallsFromC(void);

#ifdef __cplusplus
}
#endif

#endif
