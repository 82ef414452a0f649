#pragma once
// Writing the game's files so that a kill or a planted link cannot harm them:
// a file is always created anew (an old one, or a link left in its place, is
// removed first, and O_EXCL refuses anything that appears in between), so no
// write ever follows a link onto another file; a replaced file is written to
// "<name>.tmp", synced, and renamed over the old one, so it is either the old
// file or the whole new one.

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/file_descriptor.h"

namespace engine {

class SafeFile {
  public:
    // Removes whatever is at `path` and creates a new, empty file there for
    // writing. On failure the descriptor is negative and *why says why.
    static FileDescriptor create_new(const std::filesystem::path& path, std::string* why);

    // Writes all of `bytes` to the descriptor, retrying short writes.
    static bool write_all(int fd, std::string_view bytes, const std::filesystem::path& path,
                          std::string* why);

    // A new file holding `bytes`, on the disk when this returns true.
    static bool write_new(const std::filesystem::path& path, std::string_view bytes,
                          std::string* why);

    // Replaces `path` by a file holding `bytes` through "<path>.tmp"; the
    // folder must exist. *why (if false) names the step that failed.
    static bool replace(const std::filesystem::path& path, std::string_view bytes,
                        std::string* why);

    // Makes renames in the folder durable. Some filesystems cannot sync a
    // folder at all (EINVAL); there the renames are as safe as they will get.
    static bool sync_folder(const std::filesystem::path& dir, std::string* why);

    static std::filesystem::path temporary_of(const std::filesystem::path& path);
};

}  // namespace engine
