#pragma once
// SIGTERM, SIGHUP and SIGINT asking a run to stop: while a QuitSignals
// lives, such a signal only notes itself, and the run's loop ends at the next
// frame and quits the game the ordinary way (the store flushed, temporary
// folders removed), as the window does when it is closed. The demo, a
// recording, a script, a replay and the window all use it (SDL by itself
// quits the window on SIGINT and SIGTERM only; SIGHUP would kill it unsaved).
// Signals return to what they did before once it goes away.

#include <csignal>
#include <vector>

namespace cargame {

class QuitSignals {
  public:
    QuitSignals();
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // The signal that came since this was made, or 0.
    static int caught();
    // "SIGTERM", "SIGHUP" or "SIGINT".
    static const char* name(int signal);
    // The exit code of a run that had something to finish (a script, a
    // replay) and was stopped before its end: 128 + the signal's number, as a
    // shell shows a run that signal ended, so it never reads as a pass.
    static int exit_code(int signal) { return 128 + signal; }

  private:
    std::vector<struct sigaction> before_;
};

}  // namespace cargame
