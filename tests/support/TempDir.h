#pragma once
// A fresh folder below the system's temporary folder, removed with everything in it.
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace test {

// A relative path written with "/", in the platform's own form.
inline std::string Native(std::string Path) {
  for (char& c : Path)
    if (c == '/') c = static_cast<char>(std::filesystem::path::preferred_separator);
  return Path;
}

class TempDir {
public:
  TempDir() : TempDir(std::filesystem::temp_directory_path()) {}
  // Below Parent instead of the system's temporary folder.
  explicit TempDir(const std::filesystem::path& Parent) {
    std::random_device rd;
    Root = Parent / ("velanto-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(Root);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::permissions(Root, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(Root, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // Path of a name inside the folder, in the platform's own form, with its delimiter.
  std::string Path(const std::string& name = "") const {
    std::string p = (Root / name).make_preferred().string();
    return p;
  }
  std::string Write(const std::string& name, const std::string& bytes) const {
    std::string p = Path(name);
    std::filesystem::create_directories(std::filesystem::path(p).parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::filesystem::path Root;
};

}  // namespace test
