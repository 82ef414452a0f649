#include "app/quit_signals.h"

#include <cstddef>
#include <iterator>

namespace cargame {

namespace {

struct Handled {
    int signal;
    const char* name;
};
constexpr Handled kHandled[] = {{SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}, {SIGINT, "SIGINT"}};

volatile std::sig_atomic_t g_caught = 0;

void note_signal(int signal) {
    g_caught = signal;
}

}  // namespace

QuitSignals::QuitSignals() : before_(std::size(kHandled)) {
    g_caught = 0;
    struct sigaction action {};
    action.sa_handler = note_signal;
    sigemptyset(&action.sa_mask);
    // Restarted calls: a write cut by the signal goes on; the loop looks at
    // the flag once a frame.
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(kHandled); ++i)
        sigaction(kHandled[i].signal, &action, &before_[i]);
}

QuitSignals::~QuitSignals() {
    for (size_t i = 0; i < std::size(kHandled); ++i)
        sigaction(kHandled[i].signal, &before_[i], nullptr);
}

int QuitSignals::caught() {
    return g_caught;
}

const char* QuitSignals::name(int signal) {
    for (const Handled& h : kHandled)
        if (h.signal == signal) return h.name;
    return "a signal";
}

}  // namespace cargame
