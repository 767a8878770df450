// The tests' one temporary directory: fresh and unique across processes, since ctest runs
// tests side by side and the plain and sanitized builds may run at the same time.
#pragma once

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace test_support {

// Made empty, removed with everything in it when the object goes. The tag only helps
// a reader of /tmp; keep it short where the path shows up in a message on one row.
class TempDir {
 public:
  explicit TempDir(std::string_view tag = "e2e") {
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("v7-" + std::string(tag) + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error(std::string("mkdtemp: ") + std::strerror(errno));
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace test_support
