#pragma once

#include <cstdio>
#include <cstdlib>

// A broken rule found by a fuzz target: say which, then abort so that the input is kept.
#define FUZZ_CHECK(condition)                                                      \
  do {                                                                             \
    if (!(condition)) {                                                            \
      std::fprintf(stderr, "%s:%d: broken: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                \
    }                                                                              \
  } while (false)
