/* Loaded into the game with LD_PRELOAD by the settings test: the game is killed at the moment it
 * would rename its freshly written settings over the old file, as a crash or a power cut there
 * would stop it. Every other rename goes through. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>

static const char kSettingsName[] = "settings.json";

int rename(const char* from, const char* to) {
    const size_t length = strlen(to);
    const size_t nameLength = sizeof kSettingsName - 1;
    if (length >= nameLength && strcmp(to + length - nameLength, kSettingsName) == 0) {
        raise(SIGKILL);
    }
    int (*next)(const char*, const char*);
    /* POSIX's way to take a function from dlsym without a cast ISO C forbids. */
    void* found = dlsym(RTLD_NEXT, "rename");
    memcpy(&next, &found, sizeof next);
    return next(from, to);
}
