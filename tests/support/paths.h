#pragma once

// Paths as the program names files: UTF-8 text, on every system (std::filesystem's narrow
// strings are the ANSI code page on Windows).
#include <filesystem>
#include <string>
#include <string_view>

namespace pregao {

inline std::filesystem::path PathOf(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string Utf8Of(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace pregao
