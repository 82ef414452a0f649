#pragma once
// The cargame executable run as ctest runs it, without a shell: its exit code
// and everything it printed.

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace cargametest {

struct Outcome {
    int exit_code = -1;  // -1: it did not exit (a signal ended it)
    std::string output;  // stdout and stderr together
};

// A started executable: its process and the read end of its output.
struct Running {
    pid_t pid = -1;
    int output = -1;
    std::string read;  // what it printed so far
};

// `env` entries ("NAME=value") are added to ours.
inline Running start_cargame(const std::vector<std::string>& args,
                             const std::vector<std::string>& env = {}) {
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipe_fds[1], STDOUT_FILENO);
        ::dup2(pipe_fds[1], STDERR_FILENO);
        ::close(pipe_fds[0]);
        ::close(pipe_fds[1]);
        for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> argv{const_cast<char*>(CARGAME_BINARY)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(CARGAME_BINARY, argv.data());
        ::_exit(127);
    }
    ::close(pipe_fds[1]);
    return {pid, pipe_fds[0], {}};
}

// Adds what it prints next to run.read; false once its output has ended.
inline bool read_more(Running& run) {
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(run.output, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        run.read.append(buf, static_cast<size_t>(n));
        return true;
    }
}

// Reads its output until `marker` shows (true) or the output ends (false).
inline bool read_until(Running& run, const std::string& marker) {
    while (run.read.find(marker) == std::string::npos)
        if (!read_more(run)) return false;
    return true;
}

// Reads the rest of its output and waits for it to end.
inline Outcome finish(Running& run) {
    if (run.pid < 0) return {};
    while (read_more(run)) {
    }
    ::close(run.output);
    int status = 0;
    while (::waitpid(run.pid, &status, 0) < 0 && errno == EINTR) {
    }
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, std::move(run.read)};
}

inline Outcome run_cargame(const std::vector<std::string>& args,
                           const std::vector<std::string>& env = {}) {
    Running run = start_cargame(args, env);
    return finish(run);
}

}  // namespace cargametest
