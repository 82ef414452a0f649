#pragma once
// A fresh folder under the system's temporary folder, removed with everything
// in it when this goes away: the save folder of a QA run without --save-dir,
// and of a replay. While it lives it holds a lock on itself, so a run that
// was killed before it could remove its folder is told from one still going:
// remove_stale clears the folders of killed runs at the next start.

#include <chrono>
#include <filesystem>
#include <string_view>

#include "engine/core/file_descriptor.h"

namespace cargame {

class TempFolder {
  public:
    // The game's own kinds of temporary folder.
    static constexpr std::string_view kQaPrefix = "cargame-qa-";
    static constexpr std::string_view kReplayPrefix = "cargame-replay-";
    // A folder changed more recently is left alone, locked or not: its run
    // may have made it a moment ago and not yet taken its lock.
    static constexpr std::chrono::seconds kStaleAfter{600};

    // Throws std::filesystem::filesystem_error when no folder can be made.
    explicit TempFolder(std::string_view prefix);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Removes the folders "<prefix>XXXXXX" in the temporary folder that are
    // ours, older than kStaleAfter and not locked by a living run. Returns
    // how many went.
    static int remove_stale(std::string_view prefix);

  private:
    std::filesystem::path path_;
    engine::FileDescriptor lock_{-1};
};

}  // namespace cargame
