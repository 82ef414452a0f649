/*
 * Checks web addresses, holds the game's device settings and reads the device's memory, leaving
 * the actual launch to a subclass. open_url runs an address through is_openable_url, records it
 * and passes it to the virtual launch_url. Settings that are out of range are clamped or refused
 * with a warning. The memory figure flows from the meminfo text through a line search and a unit
 * check into a cached optional. One file-wide pointer names the platform that current() hands out.
 */
#include "engine/platform/platform.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <climits>
#include <cstdint>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/platform/headless_platform.h"

namespace engine {

namespace {

// Not owned: whoever calls set_current keeps the object alive, and the destructor clears the
// pointer when that object dies.
Platform* g_current = nullptr;

// The index is the quality level, so the order matters; the array's size also sets the highest
// level that set_quality_level accepts.
constexpr std::array<std::string_view, 6> kQualityNames = {"Very Low", "Low",       "Medium",
                                                           "High",     "Very High", "Ultra"};

// Covers the space, the control characters and DEL; bytes from 0x80 up pass, so UTF-8 text in an
// address is allowed.
bool is_unsafe_char(unsigned char c) {
    return c <= 0x20 || c == 0x7f;
}

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    });
}

// What follows "http://" or "https://", or nullopt for any other scheme.
std::optional<std::string_view> after_web_scheme(std::string_view url) {
    for (std::string_view scheme : {"http://", "https://"}) {
        if (starts_with_ignoring_case(url, scheme)) return url.substr(scheme.size());
    }
    return std::nullopt;
}

// True for empty text as well, which is why a host followed by a bare colon, as in "example.com:",
// is accepted.
bool is_digits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Authority is "[user@]host[:port]", the host possibly a bracketed IPv6 literal.
bool authority_has_host(std::string_view authority) {
    // The last @ ends the user part: "me@[::1]:8080" leaves "[::1]:8080", which splits into the
    // host "::1" and the rest ":8080".
    std::size_t at = authority.rfind('@');
    std::string_view host_port =
        at == std::string_view::npos ? authority : authority.substr(at + 1);
    std::string_view host;
    std::string_view after_host;
    // Brackets are tested first because an IPv6 literal has colons of its own, and the first of
    // them would otherwise be taken for the port's.
    if (host_port.starts_with('[')) {
        std::size_t close = host_port.find(']');
        if (close == std::string_view::npos) return false;
        host = host_port.substr(1, close - 1);
        after_host = host_port.substr(close + 1);
    } else {
        std::size_t colon = host_port.find(':');
        host = host_port.substr(0, colon);
        after_host = colon == std::string_view::npos ? std::string_view{} : host_port.substr(colon);
    }
    if (host.empty()) return false;
    if (after_host.empty()) return true;
    return after_host.front() == ':' && is_digits(after_host.substr(1));
}

std::string_view trim_blanks(std::string_view text) {
    std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    std::size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// "      16318480 kB" -> MB, rounded down.
std::optional<int> parse_kilobytes_as_mb(std::string_view value) {
    value = trim_blanks(value);
    std::uint64_t kilobytes = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), kilobytes);
    if (ec != std::errc{} || end == value.data()) return std::nullopt;
    std::string_view unit = trim_blanks(std::string_view(end, value.data() + value.size() - end));
    if (unit != "kB") return std::nullopt;
    // 16318480 / 1024 gives 15936; anything below 1024 kB becomes 0 and counts as unreadable.
    std::uint64_t megabytes = kilobytes / 1024;
    if (megabytes < 1 || megabytes > static_cast<std::uint64_t>(INT_MAX)) return std::nullopt;
    return static_cast<int>(megabytes);
}

}  // namespace

Platform::Platform(std::filesystem::path meminfo_path) : meminfo_path_(std::move(meminfo_path)) {}

Platform::~Platform() {
    if (g_current == this) g_current = nullptr;
}

Platform& Platform::current() {
    if (g_current != nullptr) return *g_current;
    static HeadlessPlatform built_in;
    return built_in;
}

void Platform::set_current(Platform* platform) {
    g_current = platform;
}

bool Platform::is_openable_url(std::string_view url) {
    if (std::any_of(url.begin(), url.end(),
                    [](char c) { return is_unsafe_char(static_cast<unsigned char>(c)); })) {
        return false;
    }
    std::optional<std::string_view> rest = after_web_scheme(url);
    if (!rest) return false;
    return authority_has_host(rest->substr(0, rest->find_first_of("/?#")));
}

bool Platform::open_url(std::string_view url) {
    if (!is_openable_url(url)) {
        // The log shows control characters escaped, so the address cannot forge a line.
        Log::error("Refused to open web address \"" + std::string(url) +
                   "\": only http and https addresses with a host are opened");
        return false;
    }
    // Recorded whatever launch_url returns, so opened_url() also holds an address whose launch
    // failed.
    opened_url_ = std::string(url);
    opened_urls_.push_back(opened_url_);
    return launch_url(opened_url_);
}

std::span<const std::string_view> Platform::quality_names() {
    return kQualityNames;
}

void Platform::set_quality_level(int level) {
    const int highest = static_cast<int>(kQualityNames.size()) - 1;
    const int clamped = std::clamp(level, 0, highest);
    if (clamped != level) {
        Log::warning("Graphics quality level " + std::to_string(level) + " is out of range 0 to " +
                     std::to_string(highest) + "; using " + std::to_string(clamped));
    }
    quality_level_ = clamped;
}

void Platform::set_sleep_timeout(int seconds) {
    if (seconds < 0 && seconds != kSleepNever && seconds != kSleepSystemSetting) {
        Log::warning("Screen sleep timeout " + std::to_string(seconds) +
                     " is not a number of seconds, never (-1) or the system setting (-2); kept " +
                     std::to_string(sleep_timeout_));
        return;
    }
    sleep_timeout_ = seconds;
}

int Platform::system_memory_mb() {
    // The fallback is cached like a real reading, so a failed read is neither repeated nor warned
    // about again.
    if (!system_memory_mb_) system_memory_mb_ = read_system_memory_mb(meminfo_path_);
    return *system_memory_mb_;
}

void Platform::set_system_memory_mb(int megabytes) {
    if (megabytes < 0) {
        // The message calls system_memory_mb(), so a refused override can trigger the first read
        // of the file.
        Log::warning("System memory of " + std::to_string(megabytes) + " MB refused; kept " +
                     std::to_string(system_memory_mb()) + " MB");
        return;
    }
    system_memory_mb_ = megabytes;
}

std::optional<int> Platform::parse_meminfo_total_mb(std::string_view meminfo_text) {
    constexpr std::string_view kKey = "MemTotal:";
    std::size_t start = 0;
    while (start < meminfo_text.size()) {
        std::size_t end = meminfo_text.find('\n', start);
        if (end == std::string_view::npos) end = meminfo_text.size();
        std::string_view line = meminfo_text.substr(start, end - start);
        // The first MemTotal line decides: if its value is garbled, the result is nullopt and no
        // later line is tried.
        if (line.starts_with(kKey)) return parse_kilobytes_as_mb(line.substr(kKey.size()));
        start = end + 1;
    }
    return std::nullopt;
}

int Platform::read_system_memory_mb(const std::filesystem::path& meminfo_path) {
    std::ifstream file(meminfo_path);
    std::ostringstream text;
    if (file) text << file.rdbuf();
    std::optional<int> megabytes;
    if (file) megabytes = parse_meminfo_total_mb(text.str());
    if (megabytes) return *megabytes;
    Log::warning("Could not read the total memory from " + meminfo_path.string() + "; assuming " +
                 std::to_string(kFallbackMemoryMb) + " MB");
    return kFallbackMemoryMb;
}

void Platform::set_background_listener(BackgroundListener listener) {
    background_listener_ = std::move(listener);
}

void Platform::change_background(bool background) {
    if (in_background_ == background) return;
    // Set before the call, so the listener sees the new state in in_background() and a repeated
    // notice from inside it returns early.
    in_background_ = background;
    // A copy, so a listener that replaces itself is not destroyed mid-call.
    BackgroundListener listener = background_listener_;
    if (listener) listener(background);
}

}  // namespace engine
