#pragma once
// Where the game's shipped content is: CARGAME_CONTENT when set; else next to
// the executable (`content/`, as a build tree has it); else where the package
// puts it beside `usr/games` (`../share/games/cargame`), wherever the
// package's tree was installed or unpacked.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace cargame {

class ContentFolder {
  public:
    // The places looked in, in order, for an executable at `executable`.
    static std::vector<std::filesystem::path> candidates(const std::filesystem::path& executable);
    // CARGAME_CONTENT when set, else the first candidate that holds the
    // content's build list, or nothing.
    static std::optional<std::filesystem::path> find(const std::filesystem::path& executable);
    // This process's own executable (argv[0] when the system cannot say).
    static std::filesystem::path this_executable(const char* argv0);
    // The places, one a line, for a message.
    static std::string listed(const std::vector<std::filesystem::path>& places);
};

}  // namespace cargame
