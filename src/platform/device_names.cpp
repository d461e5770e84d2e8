// The names Windows keeps for its devices and the form of its long paths; plain text rules, the
// same on every system.
#include <array>
#include <string>

#include "platform/system.h"

namespace pregao::platform {

bool IsWindowsDeviceName(std::string_view name) {
  // Without a dot, find gives npos and substr keeps the whole name. "con .txt" is cut to "con ",
  // then "con", and matches as "CON".
  std::string_view base = name.substr(0, name.find('.'));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  std::string upper;
  for (const char c : base) upper += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  constexpr std::array<std::string_view, 4> kDevices = {"CON", "PRN", "AUX", "NUL"};
  for (const std::string_view device : kDevices) {
    if (upper == device) return true;
  }
  return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) &&
         upper[3] >= '1' && upper[3] <= '9';
}

std::wstring LongPathForm(std::wstring_view fullPath) {
  constexpr std::size_t kShortEnough = 248;
  if (fullPath.size() < kShortEnough || fullPath.starts_with(L"\\\\?\\") ||
      fullPath.starts_with(L"\\\\.\\")) {
    return std::wstring(fullPath);
  }
  // Behind the "\\?\" prefix Windows no longer takes "/" for "\", so each one is changed first, in
  // a copy.
  std::wstring path(fullPath);
  for (wchar_t& c : path) {
    if (c == L'/') c = L'\\';
  }
  // "C:name", relative to the drive's current folder, fails the third test and gets no prefix.
  const bool drive = path.size() >= 3 && path[1] == L':' && path[2] == L'\\' &&
                     ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z'));
  if (drive) return L"\\\\?\\" + path;
  // "\\server\share\a" loses its two leading backslashes and becomes "\\?\UNC\server\share\a".
  if (path.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + path.substr(2);
  return std::wstring(fullPath);
}

}  // namespace pregao::platform
