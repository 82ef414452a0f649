#pragma once
// A fresh folder under the system's temporary folder, removed with everything
// in it when this goes away: the save folder of a QA run without --save-dir.

#include <filesystem>
#include <string_view>

namespace cargame {

class TempFolder {
  public:
    // Throws std::filesystem::filesystem_error when no folder can be made.
    explicit TempFolder(std::string_view prefix);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace cargame
