/*
 * Runs one table of byte strings through three functions of Utf8: decode_replacing,
 * character_length and is_valid. Every test walks the same rows, so a row fixes the characters
 * shown, the step lengths and, through its marks, whether the bytes count as valid. The last test
 * also has nlohmann::json write each string, which ties is_valid to what dump accepts.
 */
#include "engine/core/utf8.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

using engine::Utf8;
constexpr char32_t kMark = Utf8::kReplacement;

// Bytes, what the UI shows for them and the typewriter's steps through them.
struct Case {
    const char* what;
    std::string bytes;
    std::vector<char32_t> shown;
    // One length per entry of `shown`, adding up to the size of `bytes`: 2 + 3 + 4 for the nine
    // bytes of the third row.
    std::vector<size_t> steps;
};

const std::vector<Case>& cases() {
    static const std::vector<Case> kCases = {
        {"ascii", "Go!", {'G', 'o', '!'}, {1, 1, 1}},
        {"empty", "", {}, {}},
        {"two, three and four bytes",
         "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x9A\x97",
         {0xE9, 0x20AC, 0x1F697},
         {2, 3, 4}},
        {"the last of each length",
         "\x7F\xDF\xBF\xEF\xBF\xBF\xF4\x8F\xBF\xBF",
         {0x7F, 0x7FF, 0xFFFF, 0x10FFFF},
         {1, 2, 3, 4}},
        {"a lone continuation",
         "a\x80"
         "b",
         {'a', kMark, 'b'},
         {1, 1, 1}},
        {"continuations after a letter", "a\x80\x80", {'a', kMark, kMark}, {1, 1, 1}},
        {"overlong slash", "\xC0\xAF", {kMark, kMark}, {1, 1}},
        {"overlong three bytes", "\xE0\x80\xAF", {kMark, kMark, kMark}, {1, 1, 1}},
        {"a surrogate", "\xED\xA0\x80", {kMark, kMark, kMark}, {1, 1, 1}},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", {kMark, kMark, kMark, kMark}, {1, 1, 1, 1}},
        {"no lead at all", "\xF5\xFF", {kMark, kMark}, {1, 1}},
        {"cut short at the end", "ok\xE2\x82", {'o', 'k', kMark, kMark}, {1, 1, 1, 1}},
        {"cut short before ascii",
         "\xF0\x9F"
         "A",
         {kMark, kMark, 'A'},
         {1, 1, 1}},
    };
    return kCases;
}

// Judges a row by its expected output. A row with a properly encoded U+FFFD would count as broken,
// so the table must not hold one.
bool well_formed(const Case& c) {
    for (char32_t code : c.shown)
        if (code == kMark) return false;
    return true;
}

TEST(Utf8, TheUiShowsAMarkForEachByteThatStartsNoCharacter) {
    // Starts with a leftover character: decode_replacing has to drop what the vector held, also
    // for the empty row.
    std::vector<char32_t> shown{'x'};
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        Utf8::decode_replacing(c.bytes, shown);
        EXPECT_EQ(shown, c.shown);
    }
}

TEST(Utf8, TheTypewriterStepsByWholeCharactersAndStrayBytesAlone) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        std::vector<size_t> steps;
        // steps.back() is read after the push in the body, so the position moves by the length
        // just found; a length of 0 would loop forever.
        for (size_t at = 0; at < c.bytes.size(); at += steps.back())
            steps.push_back(Utf8::character_length(c.bytes, at));
        EXPECT_EQ(steps, c.steps);
        // Each step shows one more character, as the UI decodes it.
        EXPECT_EQ(steps.size(), c.shown.size());
    }
}

// The save is a JSON file: what the store accepts, its writer must hold as
// written, and what it refuses the writer could not.
TEST(Utf8, TheSaveStoreAcceptsExactlyWhatItsFileCanHold) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Utf8::is_valid(c.bytes), well_formed(c));
        bool json_holds = true;
        // Building the json value checks nothing; dump() with its default strict handling throws
        // type_error on bytes that are not UTF-8.
        try {
            (void)nlohmann::json(c.bytes).dump();
        } catch (const nlohmann::json::type_error&) {
            json_holds = false;
        }
        EXPECT_EQ(Utf8::is_valid(c.bytes), json_holds);
    }
}

}  // namespace
