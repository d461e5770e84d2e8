#pragma once

// Which system the program was built for, where a rule of the program depends on it.

namespace pregao::platform {

// Windows: "\" separates folders as "/" does, and a file's name has rules of its own.
#if defined(_WIN32)
inline constexpr bool kWindows = true;
#else
inline constexpr bool kWindows = false;
#endif

}  // namespace pregao::platform
