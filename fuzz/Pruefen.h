#pragma once
// A broken property ends the run like a crash, so libFuzzer keeps the input.
#include <cstdio>
#include <cstdlib>

#define KK_PRUEFEN(bedingung)                                                                      \
    do {                                                                                           \
        if (!(bedingung)) {                                                                        \
            std::fprintf(stderr, "verletzt: %s (%s:%d)\n", #bedingung, __FILE__, __LINE__);        \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)
