#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>

#include "support/paths.h"

namespace pregao {

// A folder of its own for one test, the user's alone, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    // A new folder under a name nobody else holds: create_directory fails on one that exists.
    std::random_device seed;
    std::mt19937_64 random(seed());
    const std::filesystem::path temp = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
      path_ = temp / ("pregao-" + std::to_string(random() % 1000000000));
      if (std::filesystem::create_directory(path_)) {
        // The user's alone, as the folders the program keeps its own files in must be.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all);
        return;
      }
    }
    throw std::runtime_error("no temporary folder could be made");
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string File(std::string_view name) const { return Utf8Of(path_ / PathOf(name)); }

  std::string Write(std::string_view name, std::string_view bytes) const {
    std::string path = File(name);
    std::ofstream(PathOf(path), std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Readable and writable by the user alone, as the program makes the files it keeps.
    std::error_code ignored;
    std::filesystem::permissions(
        PathOf(path), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
        ignored);
    return path;
  }

 private:
  std::filesystem::path path_;
};

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(PathOf(path), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string Fixture(std::string_view name) {
  return std::string(PREGAO_FIXTURES) + "/" + std::string(name);
}

}  // namespace pregao
