/*
 * Makes a private temporary folder that stays locked for as long as its object lives, and clears
 * away those whose run has died. The flock lock belongs to the open descriptor, so the system
 * drops it when the process ends, however it ends; an old folder that remove_stale can lock is
 * therefore taken to have no living owner. The constructor holds the lock before it returns, or
 * throws.
 */
#include "app/temp_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <string>
#include <system_error>

namespace cargame {

namespace {

namespace fs = std::filesystem;

// The six letters and digits mkdtemp puts after the prefix.
constexpr size_t kUniqueLength = 6;

// With the 11-character prefix cargame-qa- only names of 17 characters can pass, such as
// cargame-qa-a1B2c3.
bool is_made_by_mkdtemp(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix) || name.size() != prefix.size() + kUniqueLength) return false;
    return std::all_of(
        name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        });
}

// O_NOFOLLOW makes the open fail on a link, and O_CLOEXEC keeps a program started by the run from
// inheriting the descriptor and with it the lock.
engine::FileDescriptor open_folder(const fs::path& folder) {
    return engine::FileDescriptor(
        ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

// A folder of ours (not a link, not another user's) last changed before `before`.
bool is_ours_and_old(const fs::path& folder, std::time_t before) {
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && st.st_mtime < before;
}

}  // namespace

TempFolder::TempFolder(std::string_view prefix) {
    std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
    // mkdtemp picks a name nobody holds and makes the folder private to us.
    if (!::mkdtemp(pattern.data()))
        throw fs::filesystem_error("cannot make a temporary folder", pattern,
                                   std::error_code(errno, std::generic_category()));
    path_ = pattern;
    lock_ = open_folder(path_);
    if (lock_.get() < 0 || ::flock(lock_.get(), LOCK_EX | LOCK_NB) != 0) {
        // Saved first, as the removal below may overwrite errno. The destructor doesn't run for a
        // constructor that throws, so the folder has to go here.
        const std::error_code error(errno, std::generic_category());
        std::error_code ignored;
        fs::remove_all(path_, ignored);
        throw fs::filesystem_error("cannot lock the temporary folder", pattern, error);
    }
}

// lock_ is closed only after this body, so the folder stays locked while it is being emptied.
TempFolder::~TempFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

int TempFolder::remove_stale(std::string_view prefix) {
    std::error_code error;
    const fs::path temp = fs::temp_directory_path(error);
    if (error) return 0;
    const std::time_t before = std::time(nullptr) - static_cast<std::time_t>(kStaleAfter.count());
    int removed = 0;
    fs::directory_iterator it(temp, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const fs::path& folder = it->path();
        if (!is_made_by_mkdtemp(folder.filename().string(), prefix) ||
            !is_ours_and_old(folder, before))
            continue;
        // Held to the end of this pass of the loop, so the removal below happens under the lock.
        const engine::FileDescriptor lock = open_folder(folder);
        // Held by a living run, or not ours to lock.
        if (lock.get() < 0 || ::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) continue;
        std::error_code ignored;
        if (fs::remove_all(folder, ignored) > 0) ++removed;
    }
    return removed;
}

}  // namespace cargame
