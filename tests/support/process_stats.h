#pragma once

// What the tests measure of their own process: its open files and its memory.
#include <cstddef>

namespace pregao {

// The files (on Windows: the handles) the process holds open now.
std::size_t OpenFiles();
// The resident memory now and at its peak, in kB.
long ResidentKb();
long PeakKb();

}  // namespace pregao
