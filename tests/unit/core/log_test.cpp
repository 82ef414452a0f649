// One log entry is one line: whatever text a caller hands the log (a name
// from a content file, a refused web address), stderr and every sink see it
// with its control characters escaped.

#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(LogEscape, ShowsControlCharactersAndBrokenUtf8AndKeepsText) {
    struct Case {
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"plain text, \"quoted\" and \\ kept", "plain text, \"quoted\" and \\ kept"},
        {"", ""},
        {"line\nE forged", "line\\nE forged"},
        {"cr\r tab\t", "cr\\r tab\\t"},
        {std::string("nul\0x", 5), "nul\\x00x"},
        {"\x1b[31mred\x7f", "\\x1B[31mred\\x7F"},
        {"Caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9a\x97", "Caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9a\x97"},
        // C1 controls are UTF-8 too, but some terminals act on them (U+0085 is a newline).
        {"next\xc2\x85line \xc2\xa0", "next\\xC2\\x85line \xc2\xa0"},
        {"cut \xc3", "cut \\xC3"},
        {"lone \x80 continuation", "lone \\x80 continuation"},
        {"overlong \xc0\xaf slash", "overlong \\xC0\\xAF slash"},
        {"surrogate \xed\xa0\x80", "surrogate \\xED\\xA0\\x80"},
        {"beyond \xf4\x90\x80\x80", "beyond \\xF4\\x90\\x80\\x80"},
        {"\xe2\x82 short then ascii", "\\xE2\\x82 short then ascii"},
        // Direction controls would show the rest of the line reordered.
        {"https://a.example/\xe2\x80\xaegnp.exe", "https://a.example/\\xE2\\x80\\xAEgnp.exe"},
        {"\xe2\x80\xaa\xe2\x80\xad\xe2\x81\xa6\xe2\x81\xa9\xe2\x80\x8f\xd8\x9c",
         "\\xE2\\x80\\xAA\\xE2\\x80\\xAD\\xE2\\x81\\xA6\\xE2\\x81\\xA9\\xE2\\x80\\x8F\\xD8\\x9C"},
        {"\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85 \xe2\x80\x94 \xd7\x90",
         "\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85 \xe2\x80\x94 \xd7\x90"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(engine::log_escape(c.text), c.shown);
    }
}

TEST(LogEscape, StderrAndSinksGetTheSameOneLineText) {
    engine::LogCapture capture;
    engine::Log::set_print(true);
    testing::internal::CaptureStderr();
    engine::Log::error("no scene named \"Menu\nE forged\r\" in content/scenes");
    const std::string printed = testing::internal::GetCapturedStderr();
    const std::string shown = "no scene named \"Menu\\nE forged\\r\" in content/scenes";
    EXPECT_EQ(printed, "E " + shown + "\n");
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].text, shown);
    EXPECT_EQ(capture.lines()[0].level, engine::LogLevel::Error);
}

}  // namespace
