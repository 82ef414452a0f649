#pragma once
// Shared scene pieces for the engine core tests: a Recorder component that
// logs every callback it receives as "Name.callback" and can run a scripted
// action on any of them, and a fixture owning a World ticked at 1/60 s.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace coretest {

inline constexpr double kFrame = 1.0 / 60;

inline std::vector<std::string>& event_log() {
    static std::vector<std::string> log;
    return log;
}

// Recorders whose memory was freed, to tell "dead" from "freed".
inline int& freed_recorders() {
    static int n = 0;
    return n;
}

class Recorder : public engine::Behaviour {
    ENGINE_COMPONENT(Recorder, engine::Behaviour)
    static void describe(engine::TypeInfo<Recorder>& t) {
        t.op("Ping", &Recorder::Ping);
        t.op("Pong", &Recorder::Pong);
        t.op("Blink", &Recorder::Blink);
        t.op("Count", &Recorder::Count);
    }

    ~Recorder() override { ++freed_recorders(); }

    // Logged in place of the object's name when set (two recorders on one object).
    std::string label;
    // update, late_update and fixed_update are counted; logged too when set.
    bool log_frames = false;
    int updates = 0;
    int late_updates = 0;
    int fixed_updates = 0;
    // Runs right after the named callback or operation is logged.
    std::map<std::string, std::function<void(Recorder&)>> on;

    void awake() override { note("awake"); }
    void on_enable() override { note("on_enable"); }
    void on_disable() override { note("on_disable"); }
    void start() override { note("start"); }
    void update() override { frame_note(updates, "update"); }
    void late_update() override { frame_note(late_updates, "late_update"); }
    void fixed_update() override { frame_note(fixed_updates, "fixed_update"); }
    void on_destroy() override { note("on_destroy"); }

    void Ping() { note("Ping"); }
    void Pong() { note("Pong"); }
    void Count(int32_t n) { note("Count" + std::to_string(n)); }
    engine::Routine Blink() {
        note("Blink.begin");
        co_await engine::wait_seconds(0.5);
        note("Blink.end");
    }

    std::string who() const { return label.empty() ? name() : label; }
    void note(const std::string& what) {
        event_log().push_back(who() + "." + what);
        if (auto it = on.find(what); it != on.end()) it->second(*this);
    }

  private:
    void frame_note(int& counter, const char* what) {
        ++counter;
        if (log_frames) {
            note(what);
        } else if (auto it = on.find(what); it != on.end()) {
            it->second(*this);
        }
    }
};

class CoreTest : public ::testing::Test {
  protected:
    // The errors these tests provoke are checked through LogCapture, not printed.
    CoreTest() {
        engine::Log::set_print(false);
        event_log().clear();
        freed_recorders() = 0;
        engine::MainThreadQueue::instance().clear();
    }
    ~CoreTest() override { engine::Log::set_print(true); }

    // An object with a Recorder, at the end of the scene's creation order.
    static Recorder* add(engine::Scene& scene, const std::string& name,
                         engine::GameObject* parent = nullptr) {
        return scene.create_object(name, parent)->add_component<Recorder>();
    }
    Recorder* add_live(const std::string& name, engine::GameObject* parent = nullptr) {
        return world.create_object(name, parent)->add_component<Recorder>();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) world.tick(kFrame);
    }

    std::vector<std::string> take_log() {
        std::vector<std::string> out;
        out.swap(event_log());
        return out;
    }

    engine::World world;
};

using Events = std::vector<std::string>;

// The entries whose callback starts with one of `callbacks` ("A.Ping@3" is a "Ping").
inline Events only(const Events& events, std::initializer_list<std::string> callbacks) {
    Events out;
    for (const std::string& e : events) {
        const std::string callback = e.substr(e.find('.') + 1);
        for (const std::string& c : callbacks)
            if (callback.rfind(c, 0) == 0) out.push_back(e);
    }
    return out;
}

}  // namespace coretest
