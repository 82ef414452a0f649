#pragma once
// A notification without arguments: the listeners attached are called, in
// the order they were attached, each time it is raised. A listener may
// attach or remove listeners while it is called: one removed is not called
// afterwards, one attached waits for the next raise.

#include <functional>
#include <vector>

class ActionNotification {
  public:
    using Listener = std::function<void()>;

    // Returns an id for remove().
    int attach(Listener listener);
    // Unknown ids are ignored.
    void remove(int id);
    bool attached() const;
    void raise();
    // Drops every listener (a new run of the game starts without any).
    void clear();

  private:
    struct Entry {
        int id;
        Listener listener;  // emptied when removed during a raise
    };

    std::vector<Entry> entries_;
    int next_id_ = 1;
    int raising_ = 0;
};
