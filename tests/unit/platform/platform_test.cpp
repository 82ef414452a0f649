#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/headless_platform.h"

namespace engine {
namespace {

struct UrlCase {
    std::string url;
    bool accepted;
};

const std::vector<UrlCase> kUrlCases = {
    {"https://example.com", true},
    {"http://example.com/store?id=7#top", true},
    {"HTTPS://Example.COM/Path", true},
    {"hTtP://a", true},
    {"https://user:secret@example.com:8080/x", true},
    {"https://[::1]:8443/", true},
    {"https://example.com:/x", true},
    {"https://example.com/a;rm%20-rf", true},
    {"https://example.com/$(touch${IFS}x)", true},
    {"https://example.com/it's", true},
    {"", false},
    {"file:///etc/passwd", false},
    {"javascript:alert(1)", false},
    {"mailto:someone@example.com", false},
    {"ftp://example.com", false},
    {"example.com", false},
    {"http:/example.com", false},
    {"https://", false},
    {"https:///path", false},
    {"https://?q=1", false},
    {"https://user@/x", false},
    {"https://:80/", false},
    {"https://[]/", false},
    {"https://[::1/", false},
    {"https://example.com:80a/", false},
    {"https://example.com/a b", false},
    {" https://example.com", false},
    {"https://example.com/\nE forged line", false},
    {"https://exa\tmple.com", false},
    {"https://example.com/\x7f", false},
    {"-https://example.com", false},
    {"--help", false},
};

TEST(PlatformUrl, AcceptsOnlyWebAddressesWithAHost) {
    for (const UrlCase& c : kUrlCases) {
        SCOPED_TRACE(c.url);
        HeadlessPlatform platform;
        LogCapture log;
        EXPECT_EQ(platform.open_url(c.url), c.accepted);
        EXPECT_EQ(platform.opened_url(), c.accepted ? c.url : "");
        EXPECT_EQ(platform.opened_urls().size(), c.accepted ? 1u : 0u);
        EXPECT_EQ(log.count(LogLevel::Error), c.accepted ? 0 : 1);
    }
}

TEST(PlatformUrl, RefusalCannotForgeLogLines) {
    HeadlessPlatform platform;
    LogCapture log;
    platform.open_url("https://example.com/\nE forged line\r");
    std::vector<std::string> errors = log.texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].find_first_of("\r\n"), std::string::npos);
    EXPECT_NE(errors[0].find("\\nE forged line\\r"), std::string::npos);
}

// An address is opened as given, but its log line shows a direction override
// escaped, so "...\u202Egnp.exe" does not read as "...exe.png".
TEST(PlatformUrl, DirectionOverridesAreEscapedInTheLog) {
    const std::string url = "https://example.com/\xe2\x80\xaegnp.exe";
    HeadlessPlatform platform;
    LogCapture log;
    EXPECT_TRUE(platform.open_url(url));
    EXPECT_EQ(platform.opened_url(), url);
    EXPECT_TRUE(log.has(LogLevel::Info, "https://example.com/\\xE2\\x80\\xAEgnp.exe"));
    EXPECT_FALSE(log.has(url));
}

TEST(HeadlessPlatform, RecordsOpenedAddressesInOrder) {
    HeadlessPlatform platform;
    LogCapture log;
    EXPECT_TRUE(platform.open_url("https://example.com/store"));
    EXPECT_TRUE(platform.open_url("http://example.com/privacy"));
    EXPECT_FALSE(platform.open_url(""));
    EXPECT_EQ(platform.opened_url(), "http://example.com/privacy");
    EXPECT_EQ(platform.opened_urls(), (std::vector<std::string>{"https://example.com/store",
                                                                "http://example.com/privacy"}));
    EXPECT_TRUE(log.has(LogLevel::Info, "https://example.com/store"));
}

TEST(PlatformMemory, ParsesMemTotal) {
    const std::string normal =
        "MemTotal:       16318480 kB\n"
        "MemFree:         1163396 kB\n"
        "MemAvailable:    9627388 kB\n";
    struct Case {
        std::string text;
        std::optional<int> megabytes;
    };
    const std::vector<Case> cases = {
        {normal, 15936},
        {"MemFree:  100 kB\nMemTotal:\t2097151 kB\n", 2047},
        {"MemTotal: 2097152 kB", 2048},
        {"MemTotal: 1048576 kB\r\n", 1024},
        {"MemFree:         1163396 kB\nMemAvailable:    9627388 kB\n", std::nullopt},
        {"", std::nullopt},
        {"\x01\x02 garbage \xff\n", std::nullopt},
        {"XMemTotal: 2097152 kB\n", std::nullopt},
        {"MemTotal: lots kB\n", std::nullopt},
        {"MemTotal: 2097152\n", std::nullopt},
        {"MemTotal: 2097152 MB\n", std::nullopt},
        {"MemTotal: -2097152 kB\n", std::nullopt},
        {"MemTotal: 512 kB\n", std::nullopt},
        {"MemTotal: 99999999999999999999999 kB\n", std::nullopt},
        {"MemTotal: 9999999999999 kB\n", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Platform::parse_meminfo_total_mb(c.text), c.megabytes);
    }
}

class PlatformMemoryFile : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("platform-meminfo-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path write(const std::string& text) {
        std::filesystem::path path = dir_ / "meminfo";
        std::ofstream(path) << text;
        return path;
    }

    std::filesystem::path dir_;
};

TEST_F(PlatformMemoryFile, UnreadableOrGarbledFileFallsBackWithOneWarning) {
    for (const std::filesystem::path& path :
         {dir_ / "missing", dir_, write("MemTotal: many kB\n")}) {
        SCOPED_TRACE(path.string());
        LogCapture log;
        EXPECT_EQ(Platform::read_system_memory_mb(path), Platform::kFallbackMemoryMb);
        EXPECT_EQ(log.count(LogLevel::Warning), 1);
    }
}

TEST_F(PlatformMemoryFile, ReadsTheFileOnceOnly) {
    std::filesystem::path path = write("MemTotal: 3145728 kB\n");
    HeadlessPlatform platform(path);
    EXPECT_EQ(platform.system_memory_mb(), 3072);
    write("MemTotal: 1048576 kB\n");
    EXPECT_EQ(platform.system_memory_mb(), 3072);
}

TEST_F(PlatformMemoryFile, FallbackWarnsOnceHoweverOftenAsked) {
    HeadlessPlatform platform(dir_ / "missing");
    LogCapture log;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(platform.system_memory_mb(), Platform::kFallbackMemoryMb);
    EXPECT_EQ(log.count(LogLevel::Warning), 1);
}

TEST_F(PlatformMemoryFile, OverrideWinsAndNegativeIsRefused) {
    HeadlessPlatform platform(write("MemTotal: 3145728 kB\n"));
    platform.set_system_memory_mb(1536);
    EXPECT_EQ(platform.system_memory_mb(), 1536);
    LogCapture log;
    platform.set_system_memory_mb(-1);
    EXPECT_EQ(platform.system_memory_mb(), 1536);
    EXPECT_EQ(log.count(LogLevel::Warning), 1);
    platform.set_system_memory_mb(0);
    EXPECT_EQ(platform.system_memory_mb(), 0);
}

TEST(PlatformMemory, ReadsThisMachine) {
    HeadlessPlatform platform;
    LogCapture log;
    EXPECT_GT(platform.system_memory_mb(), 0);
    EXPECT_EQ(log.count(LogLevel::Warning), 0);
}

TEST(PlatformQuality, SixNamedLevelsDefaultMedium) {
    HeadlessPlatform platform;
    std::vector<std::string_view> names(Platform::quality_names().begin(),
                                        Platform::quality_names().end());
    EXPECT_EQ(names, (std::vector<std::string_view>{"Very Low", "Low", "Medium", "High",
                                                    "Very High", "Ultra"}));
    EXPECT_EQ(platform.quality_level(), 2);
}

TEST(PlatformQuality, OutOfRangeLevelIsClampedWithAWarning) {
    struct Case {
        int asked;
        int level;
        int warnings;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{5, 5, 0}, Case{3, 3, 0}, Case{-1, 0, 1},
                          Case{6, 5, 1}, Case{INT_MIN, 0, 1}, Case{INT_MAX, 5, 1}}) {
        SCOPED_TRACE(c.asked);
        HeadlessPlatform platform;
        LogCapture log;
        platform.set_quality_level(c.asked);
        EXPECT_EQ(platform.quality_level(), c.level);
        EXPECT_EQ(log.count(LogLevel::Warning), c.warnings);
    }
}

TEST(PlatformSleep, AcceptsSecondsAndTheTwoSpecialValues) {
    HeadlessPlatform platform;
    EXPECT_EQ(platform.sleep_timeout(), Platform::kSleepSystemSetting);
    for (int seconds : {Platform::kSleepNever, 0, 30, Platform::kSleepSystemSetting}) {
        platform.set_sleep_timeout(seconds);
        EXPECT_EQ(platform.sleep_timeout(), seconds);
    }
    platform.set_sleep_timeout(Platform::kSleepNever);
    LogCapture log;
    platform.set_sleep_timeout(-3);
    EXPECT_EQ(platform.sleep_timeout(), Platform::kSleepNever);
    EXPECT_EQ(log.count(LogLevel::Warning), 1);
}

TEST(PlatformState, DefaultsAndSimpleServices) {
    HeadlessPlatform platform;
    EXPECT_FALSE(platform.quit_requested());
    EXPECT_TRUE(platform.internet_reachable());
    EXPECT_FALSE(platform.in_background());
    EXPECT_EQ(platform.vibrate_count(), 0);

    platform.request_quit();
    platform.set_internet_reachable(false);
    platform.vibrate();
    platform.vibrate();
    EXPECT_TRUE(platform.quit_requested());
    EXPECT_FALSE(platform.internet_reachable());
    EXPECT_EQ(platform.vibrate_count(), 2);
}

TEST(PlatformBackground, ListenerHearsOnlyRealChanges) {
    HeadlessPlatform platform;
    platform.notify_foreground();
    std::vector<bool> heard;
    platform.set_background_listener([&](bool paused) { heard.push_back(paused); });
    platform.notify_foreground();
    platform.notify_background();
    EXPECT_TRUE(platform.in_background());
    platform.notify_background();
    platform.notify_foreground();
    EXPECT_FALSE(platform.in_background());
    platform.notify_foreground();
    platform.notify_background();
    EXPECT_EQ(heard, (std::vector<bool>{true, false, true}));
}

TEST(PlatformBackground, ListenerMayReplaceItselfOrNotifyAgain) {
    HeadlessPlatform platform;
    std::vector<std::string> heard;
    platform.notify_background();  // no listener yet: only the state changes
    platform.notify_foreground();
    platform.set_background_listener([&](bool paused) {
        platform.set_background_listener([&](bool again) { heard.push_back(again ? "b" : "f"); });
        heard.push_back(paused ? "first b" : "first f");
        platform.notify_foreground();
    });
    platform.notify_background();
    EXPECT_EQ(heard, (std::vector<std::string>{"first b", "f"}));
    EXPECT_FALSE(platform.in_background());
}

TEST(PlatformCurrent, FallsBackToTheBuiltInHeadlessPlatform) {
    Platform& built_in = Platform::current();
    EXPECT_NE(dynamic_cast<HeadlessPlatform*>(&built_in), nullptr);
    {
        HeadlessPlatform mine;
        Platform::set_current(&mine);
        EXPECT_EQ(&Platform::current(), &mine);
        Platform::set_current(nullptr);
        EXPECT_EQ(&Platform::current(), &built_in);
        Platform::set_current(&mine);
    }
    EXPECT_EQ(&Platform::current(), &built_in);
}

}  // namespace
}  // namespace engine
