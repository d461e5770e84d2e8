// Folders for the tests that write return files: the process's current folder moved for a while
// (a cancelled save dialog writes there), and the names a folder holds.
#pragma once

#include <filesystem>
#include <set>
#include <string>

#include "support/paths.h"

namespace pregao {

class InFolder {
 public:
  explicit InFolder(const std::filesystem::path& folder)
      : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~InFolder() { std::filesystem::current_path(previous_); }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  std::filesystem::path previous_;
};

inline std::set<std::string> FilesIn(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.insert(Utf8Of(entry.path().filename()));
  }
  return names;
}

}  // namespace pregao
