#pragma once

// Memory in large blocks, straight from the system's pages.
#include <cstddef>

namespace pregao::platform {

// A block of at least size bytes, aligned to 2 MiB from 2 MiB up and, where the system has them,
// backed by huge pages. Throws std::bad_alloc when there is no memory.
void* AllocateLarge(std::size_t size);
// Gives back a block of AllocateLarge.
void FreeLarge(void* block) noexcept;

}  // namespace pregao::platform
