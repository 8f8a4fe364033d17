#pragma once

// A property a fuzz target checks beyond "no crash": when it does not hold, the target stops with
// a message, so libFuzzer saves the input and the corpus run fails.

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition, message)                                                         \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s: %s\n", __FILE__, __LINE__, #condition, \
                         message);                                                             \
            std::abort();                                                                      \
        }                                                                                      \
    } while (false)
