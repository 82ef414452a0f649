#pragma once
// The regular files of one content folder with the given extensions, sorted,
// so every check reports in the same order (a missing folder has none), and
// paths as the content checks show them.

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// A path as error lines show it: normalised, with forward slashes.
std::string shown_path(const std::filesystem::path& path);

std::vector<std::filesystem::path> content_files(const std::filesystem::path& folder,
                                                 const std::vector<std::string>& extensions);

}  // namespace engine
