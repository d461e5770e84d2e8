#pragma once

// Which system the program was built for, where a rule of the program depends on it, and the
// names Windows keeps for its devices.
#include <string>
#include <string_view>

namespace pregao::platform {

// Windows: "\" separates folders as "/" does, and a file's name has rules of its own.
#if defined(_WIN32)
inline constexpr bool kWindows = true;
#else
inline constexpr bool kWindows = false;
#endif

// Whether a character separates a path's folders: "/", and under Windows' rules "\\" too.
constexpr bool IsFolderSeparator(char c, bool windowsRules = kWindows) {
  return c == '/' || (windowsRules && c == '\\');
}

// Whether a file's own name (no folder) is one of Windows' devices, in every folder: its part
// before the first dot, blanks at its end dropped, is CON, PRN, AUX, NUL, or COM or LPT with a
// digit 1 to 9, in any case.
bool IsWindowsDeviceName(std::string_view name);

// A full path as Windows gives it back (GetFullPathName: a drive or a server's share, its "." and
// ".." gone) in the form Windows opens whatever its length, past the old limit of 260 characters:
// "\\?\C:\…" for a drive, "\\?\UNC\server\share\…" for a share, each "/" as "\". A path
// short enough for every call (under 248 characters, the limit of a folder's), one already in
// that form or a device's ("\\.\"), and one that is not full stay as they are.
std::wstring LongPathForm(std::wstring_view fullPath);

}  // namespace pregao::platform
