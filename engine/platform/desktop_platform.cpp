// The desktop build only: the browser build has BrowserPlatform instead.
#ifndef __EMSCRIPTEN__

#include "engine/platform/desktop_platform.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "engine/core/log.h"

namespace engine {

namespace {

constexpr const char* kOpener = "xdg-open";

// Owns the spawn settings: the opener reads nothing from the game's input,
// keeps its chatter out of the game's output, and starts with no signals
// blocked and SIGPIPE at its default whatever the game has set up.
class SpawnSettings {
  public:
    SpawnSettings() {
        posix_spawn_file_actions_init(&actions_);
        posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions_, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawnattr_init(&attributes_);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&attributes_, &none);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        posix_spawnattr_setsigdefault(&attributes_, &defaults);
        posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnSettings() {
        posix_spawnattr_destroy(&attributes_);
        posix_spawn_file_actions_destroy(&actions_);
    }
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;

    const posix_spawn_file_actions_t* actions() const { return &actions_; }
    const posix_spawnattr_t* attributes() const { return &attributes_; }

  private:
    posix_spawn_file_actions_t actions_;
    posix_spawnattr_t attributes_;
};

// The address is argv[1] of the opener itself: no shell ever sees it.
int spawn_opener(std::string url, pid_t& pid) {
    std::string program = kOpener;
    char* argv[] = {program.data(), url.data(), nullptr};
    SpawnSettings settings;
    return posix_spawnp(&pid, kOpener, settings.actions(), settings.attributes(), argv, environ);
}

}  // namespace

DesktopPlatform::~DesktopPlatform() {
    reap_launches();
}

int DesktopPlatform::reap_launches() {
    std::erase_if(launches_, [](pid_t pid) {
        int status = 0;
        pid_t result = waitpid(pid, &status, WNOHANG);
        // -1 with ECHILD: someone else collected it already.
        return result == pid || (result == -1 && errno == ECHILD);
    });
    return static_cast<int>(launches_.size());
}

bool DesktopPlatform::launch_url(const std::string& url) {
    reap_launches();
    pid_t pid = 0;
    int error = spawn_opener(url, pid);
    if (error == ENOENT) {
        Log::warning("Cannot open web address " + url + ": " + kOpener + " is not installed");
        return false;
    }
    if (error != 0) {
        Log::warning("Cannot open web address " + url + ": starting " + kOpener +
                     " failed: " + std::generic_category().message(error));
        return false;
    }
    launches_.push_back(pid);
    Log::info("Opened web address " + url + " in the browser");
    return true;
}

}  // namespace engine

#endif
