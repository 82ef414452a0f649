/*
 * Reads a whole file through one open descriptor, or reports a state that trouble puts into words.
 * The size is tested twice, from fstat before a byte is read and again by the loop, because a file
 * can grow in between. Each refusal in read goes through failed, so the bytes of a partial read
 * never reach the caller.
 */
#include "engine/core/bounded_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "engine/core/file_descriptor.h"

namespace engine {

namespace {

BoundedFile::Read failed(BoundedFile::State state, int err = 0) {
    BoundedFile::Read out;
    out.state = state;
    if (err != 0) out.error = std::error_code(err, std::generic_category()).message();
    return out;
}

}  // namespace

BoundedFile::Read BoundedFile::read(const std::filesystem::path& path, size_t max_bytes) {
    // Non-blocking, so opening a FIFO with no writer returns at once; the
    // type is checked on the open descriptor, so a swap after a check by
    // name cannot slip another file in.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) return failed(errno == ENOENT ? State::Missing : State::Failed, errno);
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return failed(State::Failed, errno);
    if (!S_ISREG(info.st_mode)) return failed(State::NotRegular);
    if (static_cast<unsigned long long>(info.st_size) > max_bytes) return failed(State::TooLarge);

    Read out;
    out.bytes.reserve(static_cast<size_t>(info.st_size));
    char buffer[1 << 16];
    while (out.bytes.size() <= max_bytes) {
        // Asks for at most one byte past the bound, enough to tell a full file from a larger one.
        // With a bound of 10 and 10 bytes held, wanted is 1: a result of 0 means the file fits, a
        // result of 1 ends the loop as TooLarge.
        const size_t wanted = std::min(sizeof buffer, max_bytes + 1 - out.bytes.size());
        const ssize_t n = ::read(fd.get(), buffer, wanted);
        if (n == 0) return out;
        if (n > 0) {
            out.bytes.append(buffer, static_cast<size_t>(n));
        } else if (errno != EINTR) {
            // A read interrupted by a signal (EINTR) does not come here but goes round the loop
            // again.
            return failed(State::Failed, errno);
        }
    }
    return failed(State::TooLarge);
}

std::string BoundedFile::trouble(const Read& read, size_t max_bytes, const std::string& what) {
    switch (read.state) {
        case State::Ok:
            return "is fine";
        case State::Missing:
            return "is missing";
        case State::NotRegular:
            return "is not a regular file";
        case State::TooLarge:
            return "is larger than the " + size_text(max_bytes) + " " + what + " may take";
        case State::Failed:
            break;
    }
    return "cannot be read (" + read.error + ")";
}

// The larger unit is used for exact multiples only, so no bound is rounded: 4194304 gives "4 MB",
// 1536 gives "1536 bytes".
std::string BoundedFile::size_text(size_t bytes) {
    constexpr size_t kKb = 1024;
    constexpr size_t kMb = kKb * kKb;
    if (bytes >= kMb && bytes % kMb == 0) return std::to_string(bytes / kMb) + " MB";
    if (bytes >= kKb && bytes % kKb == 0) return std::to_string(bytes / kKb) + " KB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace engine
