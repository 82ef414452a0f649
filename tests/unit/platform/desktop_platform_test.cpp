#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/desktop_platform.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Waits generously: a loaded machine may take a while to start a shell.
constexpr auto kPatience = std::chrono::seconds(60);

template <typename Predicate>
bool eventually(Predicate predicate) {
    auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!predicate()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// Zombie children of this process, from /proc/<pid>/stat ("pid (name) state ppid ...").
int zombie_children() {
    int zombies = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
        std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        // Another process may end between the listing and the read (the read
        // then throws); it was no zombie of ours, which stay until reaped.
        std::string stat;
        try {
            std::ifstream file(entry.path() / "stat");
            stat.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        } catch (const std::exception&) {
            continue;
        }
        std::size_t name_end = stat.rfind(')');
        if (name_end == std::string::npos) continue;
        std::istringstream rest(stat.substr(name_end + 1));
        char state = 0;
        long parent = 0;
        rest >> state >> parent;
        if (parent == getpid() && state == 'Z') ++zombies;
    }
    return zombies;
}

// PATH points at a folder of our own, so no real browser ever starts.
class DesktopPlatformOpen : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "platform-desktop-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        fs::create_directory(dir_ / "bin");
        if (const char* path = std::getenv("PATH")) saved_path_ = path;
        setenv("PATH", (dir_ / "bin").c_str(), 1);
    }

    void TearDown() override {
        if (saved_path_)
            setenv("PATH", saved_path_->c_str(), 1);
        else
            unsetenv("PATH");
        fs::remove_all(dir_);
    }

    // A stand-in opener that writes its argument count, its arguments one a
    // line and a closing "done" line; shell builtins only, as PATH is ours.
    void install_fake_opener() {
        fs::path script = dir_ / "bin" / "xdg-open";
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" done > '"
                              << argv_file().string() << "'\n";
        fs::permissions(script, fs::perms::owner_all | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read |
                                    fs::perms::others_exec);
    }

    fs::path argv_file() const { return dir_ / "argv"; }

    // The opener's lines without the closing marker, once it has written them all.
    std::optional<std::vector<std::string>> wait_for_argv() {
        std::string text;
        bool complete = eventually([&] {
            std::ifstream file(argv_file());
            text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
            return text.ends_with("\ndone\n");
        });
        if (!complete) return std::nullopt;
        fs::remove(argv_file());
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        lines.pop_back();
        return lines;
    }

    fs::path dir_;
    std::optional<std::string> saved_path_;
};

TEST_F(DesktopPlatformOpen, AddressReachesTheOpenerAsOneArgument) {
    install_fake_opener();
    DesktopPlatform platform;
    for (const std::string url : {
             "https://example.com/store?id=7&ref=menu",
             "https://example.com/a;touch${IFS}pwned;b",
             "https://example.com/$(touch${IFS}pwned)",
             "https://example.com/`touch${IFS}pwned`|cat>x",
             "https://example.com/it's'\"quoted\"",
             "HTTP://example.com/a%20b*?c=<d>",
         }) {
        SCOPED_TRACE(url);
        LogCapture log;
        EXPECT_TRUE(platform.open_url(url));
        EXPECT_EQ(platform.opened_url(), url);
        EXPECT_EQ(wait_for_argv(), (std::vector<std::string>{"1", url}));
        EXPECT_EQ(log.count(LogLevel::Warning) + log.count(LogLevel::Error), 0);
    }
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_EQ(platform.opened_urls().size(), 6u);
}

TEST_F(DesktopPlatformOpen, FinishedOpenersAreReaped) {
    install_fake_opener();
    DesktopPlatform platform;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(platform.open_url("https://example.com/" + std::to_string(i)));
        ASSERT_TRUE(wait_for_argv());
    }
    EXPECT_TRUE(eventually([&] { return platform.reap_launches() == 0; }));
    EXPECT_EQ(zombie_children(), 0);
}

TEST_F(DesktopPlatformOpen, MissingOpenerWarnsAndFails) {
    DesktopPlatform platform;
    LogCapture log;
    EXPECT_FALSE(platform.open_url("https://example.com/store"));
    EXPECT_EQ(platform.opened_url(), "https://example.com/store");
    EXPECT_EQ(log.count(LogLevel::Warning), 1);
    EXPECT_EQ(log.count(LogLevel::Error), 0);
    EXPECT_EQ(platform.reap_launches(), 0);
}

TEST_F(DesktopPlatformOpen, RefusedAddressStartsNothing) {
    install_fake_opener();
    DesktopPlatform platform;
    LogCapture log;
    for (const char* url :
         {"file:///etc/passwd", "-https://example.com", "https://example.com/a b"}) {
        EXPECT_FALSE(platform.open_url(url));
    }
    EXPECT_EQ(platform.reap_launches(), 0);
    EXPECT_EQ(log.count(LogLevel::Error), 3);
    EXPECT_EQ(platform.opened_urls().size(), 0u);
}

}  // namespace
}  // namespace engine
