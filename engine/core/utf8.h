#pragma once
// UTF-8 as the engine reads it. One decoder: a character is a well-formed
// sequence as Unicode defines it (no overlong form, no surrogate, nothing past
// U+10FFFF), and a byte that starts none is read alone. What becomes of such
// a byte is each use's own policy, and each has its name here:
//   the save store   refuses the text (is_valid): it could not be saved as written;
//   the UI           shows a replacement mark for each one (decode_replacing);
//   the typewriter   types it as a character of its own (character_length);
//   the log          shows it as \xNN, beside the escaped controls (log_escape).

#include <cstddef>
#include <string_view>
#include <vector>

namespace engine {

class Utf8 {
  public:
    // What the UI shows for a byte that starts no character.
    static constexpr char32_t kReplacement = 0xFFFD;

    struct Character {
        char32_t code = kReplacement;  // kReplacement where !valid
        size_t length = 1;             // bytes; 1 where !valid
        bool valid = false;
    };

    // The character that starts at byte `at` (< text.size()) of `text`.
    static Character at(std::string_view text, size_t at);

    // The save store's policy: the whole text is well-formed.
    static bool is_valid(std::string_view text);
    // The UI's policy: the characters of `text` into `out` (cleared first),
    // each byte that starts none as kReplacement; decoding goes on at the
    // next byte.
    static void decode_replacing(std::string_view text, std::vector<char32_t>& out);
    // The typewriter's policy: the bytes of the character at `at`, so a
    // letter such as "é" appears whole and each stray byte is a step of its
    // own, as the UI shows a mark for each.
    static size_t character_length(std::string_view text, size_t at);
};

}  // namespace engine
