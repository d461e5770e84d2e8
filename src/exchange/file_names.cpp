// The rules of file names, on POSIX and on Windows.
#include "exchange/file_names.h"

namespace pregao {

namespace {

bool IsSeparator(char c, FileNameRules rules) {
  return c == '/' || (c == '\\' && rules == FileNameRules::Windows);
}

}  // namespace

bool IsPlainFileName(std::string_view name, FileNameRules rules) {
  for (const char c : name) {
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 32) return false;
  }
  if (rules == FileNameRules::Posix) return true;
  if (name.find_first_of("<>:\"|?*") != std::string_view::npos) return false;
  if (!name.empty() && (name.back() == '.' || name.back() == ' ')) return false;
  return !platform::IsWindowsDeviceName(name);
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
