#pragma once
// The services a phone offers the game: quitting, opening a web address,
// vibration, the graphics quality level, the screen's sleep timeout, the
// device's memory, internet reachability and the background/foreground
// notices. HeadlessPlatform serves tests and the QA console; DesktopPlatform
// serves the windowed game.
//
// Main thread only: nothing here is locked. Worker-thread callbacks (ad
// network, consent, analytics) reach it through MainThreadQueue.

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Platform {
  public:
    static constexpr int kSleepNever = -1;
    static constexpr int kSleepSystemSetting = -2;
    static constexpr int kDefaultQualityLevel = 2;
    static constexpr int kFallbackMemoryMb = 4096;
    static constexpr std::string_view kMeminfoPath = "/proc/meminfo";

    using BackgroundListener = std::function<void(bool paused)>;

    // meminfo_path is read on the first system_memory_mb() call.
    explicit Platform(std::filesystem::path meminfo_path = kMeminfoPath);
    virtual ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // The platform the game talks to. Without set_current (or after
    // set_current(nullptr), or once the set one is destroyed) it is a built-in
    // headless one.
    static Platform& current();
    static void set_current(Platform* platform);

    // The application loop reads the flag, flushes the store and ends.
    void request_quit() { quit_requested_ = true; }
    bool quit_requested() const { return quit_requested_; }

    // Accepts only http:// and https:// addresses with a host; anything else
    // is refused with one error line and false. An accepted address is
    // recorded before it is handed to the implementation.
    bool open_url(std::string_view url);
    static bool is_openable_url(std::string_view url);
    const std::string& opened_url() const { return opened_url_; }
    const std::vector<std::string>& opened_urls() const { return opened_urls_; }

    void vibrate() { ++vibrate_count_; }
    int vibrate_count() const { return vibrate_count_; }

    static std::span<const std::string_view> quality_names();
    int quality_level() const { return quality_level_; }
    // Clamps an out-of-range level into 0..5 with a warning.
    void set_quality_level(int level);

    // Seconds, or kSleepNever / kSleepSystemSetting. Any other negative value
    // is refused with a warning.
    int sleep_timeout() const { return sleep_timeout_; }
    void set_sleep_timeout(int seconds);

    // Total memory in MB, read once; set_system_memory_mb overrides it (the
    // console's simulated device). A negative override is refused.
    int system_memory_mb();
    void set_system_memory_mb(int megabytes);
    // MemTotal of /proc/meminfo text, rounded down to MB; nullopt when the
    // line is missing or garbled.
    static std::optional<int> parse_meminfo_total_mb(std::string_view meminfo_text);
    // The file's MemTotal, or kFallbackMemoryMb with one warning.
    static int read_system_memory_mb(const std::filesystem::path& meminfo_path);

    bool internet_reachable() const { return internet_reachable_; }
    void set_internet_reachable(bool reachable) { internet_reachable_ = reachable; }

    // The listener hears only real changes: a second background notice while
    // already in the background does nothing.
    bool in_background() const { return in_background_; }
    void set_background_listener(BackgroundListener listener);
    void notify_background() { change_background(true); }
    void notify_foreground() { change_background(false); }

  protected:
    // Hands an accepted address to the system; false when it could not be.
    virtual bool launch_url(const std::string& url) = 0;

  private:
    void change_background(bool background);

    std::filesystem::path meminfo_path_;
    bool quit_requested_ = false;
    std::string opened_url_;
    std::vector<std::string> opened_urls_;
    int vibrate_count_ = 0;
    int quality_level_ = kDefaultQualityLevel;
    int sleep_timeout_ = kSleepSystemSetting;
    std::optional<int> system_memory_mb_;
    bool internet_reachable_ = true;
    bool in_background_ = false;
    BackgroundListener background_listener_;
};

}  // namespace engine
