/* The C library's inline open wrappers would clash with the definition here. */
#undef _FORTIFY_SOURCE
#define _GNU_SOURCE
#include "open_recorder.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdarg.h>
#include <string.h>

static pthread_mutex_t g_lock = PTHREAD_MUTEX_INITIALIZER;
static char g_prefix[4096];
static int g_everyFlags = ~0;
static int g_count;

void RecordOpensUnder(const char *prefix)
{
    pthread_mutex_lock(&g_lock);
    g_prefix[0] = '\0';
    if (prefix != NULL) {
        strncat(g_prefix, prefix, sizeof(g_prefix) - 1);
    }
    g_everyFlags = ~0;
    g_count = 0;
    pthread_mutex_unlock(&g_lock);
}

int FlagsOfEveryRecordedOpen(void)
{
    pthread_mutex_lock(&g_lock);
    const int flags = g_everyFlags;
    pthread_mutex_unlock(&g_lock);
    return flags;
}

int RecordedOpenCount(void)
{
    pthread_mutex_lock(&g_lock);
    const int count = g_count;
    pthread_mutex_unlock(&g_lock);
    return count;
}

__attribute__((visibility("default"))) int open(const char *path, int flags, ...)
{
    mode_t mode = 0;
    if ((flags & (O_CREAT | O_TMPFILE)) != 0) {
        va_list args;
        va_start(args, flags);
        mode = (mode_t)va_arg(args, int);
        va_end(args);
    }
    pthread_mutex_lock(&g_lock);
    if (g_prefix[0] != '\0' && strncmp(path, g_prefix, strlen(g_prefix)) == 0) {
        g_everyFlags &= flags;
        ++g_count;
    }
    pthread_mutex_unlock(&g_lock);
    int (*next)(const char *, int, ...) = (int (*)(const char *, int, ...))dlsym(RTLD_NEXT, "open");
    return next(path, flags, mode);
}
