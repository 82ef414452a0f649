#pragma once
// Reading a file from outside (a save, a script, a replay, content) without
// trusting it: only a regular file is read (a FIFO or a device would hang or
// never end), and one larger than the caller's bound is refused before a byte
// of it is held in memory.

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

class BoundedFile {
  public:
    enum class State { Ok, Missing, NotRegular, TooLarge, Failed };

    struct Read {
        State state = State::Ok;
        std::string bytes;
        // For Failed, the system's words; for the others, empty.
        std::string error;
        explicit operator bool() const { return state == State::Ok; }
    };

    // The whole file when it is a regular file of at most max_bytes. A file
    // that grows past the bound while it is read is TooLarge too.
    static Read read(const std::filesystem::path& path, size_t max_bytes);

    // What went wrong, worded to follow the file's name: "is missing",
    // "is not a regular file", "is larger than the 4 MB a script may take",
    // "cannot be read (Permission denied)". `what` names the kind of file.
    static std::string trouble(const Read& read, size_t max_bytes, const std::string& what);

    // "4 MB", "512 KB", "100 bytes": a bound as a player reads it.
    static std::string size_text(size_t bytes);
};

}  // namespace engine
