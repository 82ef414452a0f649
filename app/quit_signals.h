#pragma once
// SIGTERM, SIGHUP and SIGINT asking a headless run to stop: while a
// QuitSignals lives, such a signal only notes itself, and the run's loop ends
// at the next frame and quits the game the ordinary way (the store flushed,
// temporary folders removed), as the window does when it is closed. Signals
// return to what they did before once it goes away.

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

  private:
    std::vector<struct sigaction> before_;
};

}  // namespace cargame
