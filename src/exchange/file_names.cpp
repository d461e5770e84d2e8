// The rules of file names, on POSIX and on Windows.
#include "exchange/file_names.h"

#include <array>

namespace pregao {

namespace {

bool IsSeparator(char c, FileNameRules rules) {
  return c == '/' || (c == '\\' && rules == FileNameRules::Windows);
}

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Whether a name is one of Windows' devices: its part before the first dot, blanks at its end
// dropped, is CON, PRN, AUX, NUL, or COM or LPT with a digit 1 to 9, in any case.
bool NamesADevice(std::string_view name) {
  std::string_view base = name.substr(0, name.find('.'));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  std::string upper;
  for (const char c : base) upper += Upper(c);
  constexpr std::array<std::string_view, 4> kDevices = {"CON", "PRN", "AUX", "NUL"};
  for (const std::string_view device : kDevices) {
    if (upper == device) return true;
  }
  return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) &&
         upper[3] >= '1' && upper[3] <= '9';
}

}  // namespace

bool IsPlainFileName(std::string_view name, FileNameRules rules) {
  for (const char c : name) {
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 32) return false;
  }
  if (rules == FileNameRules::Posix) return true;
  if (name.find_first_of("<>:\"|?*") != std::string_view::npos) return false;
  if (!name.empty() && (name.back() == '.' || name.back() == ' ')) return false;
  return !NamesADevice(name);
}

std::optional<std::string> PresetAsItStands(std::string_view name, std::string_view preset,
                                            std::string_view defaultExt, FileNameRules rules) {
  const auto isPreset = [&](std::string_view n) {
    return n == preset || (n.size() > preset.size() && n.ends_with(preset) &&
                           IsSeparator(n[n.size() - preset.size() - 1], rules));
  };
  std::string_view ext = defaultExt;
  if (!ext.empty() && ext.front() == '*') ext.remove_prefix(1);  // "*.for"
  if (isPreset(name)) return std::string(preset);
  if (!ext.empty() && name.ends_with(ext) && isPreset(name.substr(0, name.size() - ext.size()))) {
    return std::string(preset) + std::string(ext);
  }
  return std::nullopt;
}

std::string_view FileNameOf(std::string_view path, FileNameRules rules) {
  for (std::size_t i = path.size(); i > 0; --i) {
    if (IsSeparator(path[i - 1], rules)) return path.substr(i);
  }
  return path;
}

}  // namespace pregao
