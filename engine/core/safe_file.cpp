/*
 * Puts bytes on disk under a name in steps that each report failure through one helper. Replacing
 * a file writes and syncs a temporary beside it, renames that over the target, then syncs the
 * folder. The order matters: a rename before the data is synced could leave the name on incomplete
 * contents after a power loss.
 */
#include "engine/core/safe_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace engine {

namespace {

// Returns false in every case, so a caller can fail and report in one return statement; a null
// `why` just drops the text.
bool step_failed(std::string* why, const std::string& what, const std::filesystem::path& path,
                 int err) {
    if (why)
        *why = what + " " + path.string() + " (" +
               std::error_code(err, std::generic_category()).message() + ")";
    return false;
}

}  // namespace

FileDescriptor SafeFile::create_new(const std::filesystem::path& path, std::string* why) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        step_failed(why, "cannot remove", path, errno);
        return FileDescriptor(-1);
    }
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (fd.get() < 0) step_failed(why, "cannot create", path, errno);
    return fd;
}

bool SafeFile::write_all(int fd, std::string_view bytes, const std::filesystem::path& path,
                         std::string* why) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            // A signal arrived before any byte was taken, so the same bytes are tried again.
            if (errno == EINTR) continue;
            return step_failed(why, "cannot write", path, errno);
        }
        // A write may take only part: if 4 of 10 bytes went out, the next round sends the other 6.
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

bool SafeFile::write_new(const std::filesystem::path& path, std::string_view bytes,
                         std::string* why) {
    FileDescriptor fd = create_new(path, why);
    if (fd.get() < 0) return false;
    if (!write_all(fd.get(), bytes, path, why)) return false;
    if (::fsync(fd.get()) != 0) return step_failed(why, "cannot sync", path, errno);
    // Closed explicitly because close can still report a write error, which must stop the rename
    // in replace().
    if (::close(fd.release()) != 0) return step_failed(why, "cannot close", path, errno);
    return true;
}

bool SafeFile::replace(const std::filesystem::path& path, std::string_view bytes,
                       std::string* why) {
    const std::filesystem::path temp = temporary_of(path);
    if (!write_new(temp, bytes, why)) return false;
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        // Saved first, since the unlink below may overwrite errno.
        const int err = errno;
        ::unlink(temp.c_str());
        return step_failed(why, "cannot replace", path, err);
    }
    std::filesystem::path dir = path.parent_path();
    // A bare name such as "prefs.json" has an empty parent, hence ".". When this fails, the new
    // file is already in place but the rename may not be durable.
    return sync_folder(dir.empty() ? "." : dir, why);
}

bool SafeFile::sync_folder(const std::filesystem::path& dir, std::string* why) {
    FileDescriptor fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) return step_failed(why, "cannot open", dir, errno);
    if (::fsync(fd.get()) != 0 && errno != EINVAL)
        return step_failed(why, "cannot sync", dir, errno);
    return true;
}

std::filesystem::path SafeFile::temporary_of(const std::filesystem::path& path) {
    std::filesystem::path out = path;
    // Appends to the name itself, so the temporary stays in the same folder and the rename never
    // crosses filesystems.
    out += ".tmp";
    return out;
}

}  // namespace engine
