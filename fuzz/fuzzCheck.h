#ifndef VELKORA_FUZZ_FUZZCHECK_H
#define VELKORA_FUZZ_FUZZCHECK_H

#include <cstdio>
#include <cstdlib>

// A broken promise of an entry is a finding like a crash: abort, so that libFuzzer
// keeps the input that showed it.
#define FUZZ_CHECK(condition)                                                            \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (false)

#endif
