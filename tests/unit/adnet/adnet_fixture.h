#pragma once
// A fresh simulated network for each test, with its answers handed to the
// main thread the way the game does it, and a headless platform that notes
// when the game is sent to the background and back.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/main_thread_queue.h"
#include "engine/core/service_thread.h"
#include "engine/platform/headless_platform.h"
#include "packages/adnet/ad_network.h"

namespace adnettest {

inline constexpr double kFrame = 1.0 / 60;

// Public: the test's helper functions drive it too.
class AdnetTest : public ::testing::Test {
  public:
    void SetUp() override {
        engine::ServiceThread::instance().reset();
        engine::MainThreadQueue::instance().clear();
        adnet::AdNetwork::instance().reset();
        engine::Platform::set_current(&platform_);
        platform_.set_background_listener([this](bool background) {
            events_.push_back(background ? "background" : "foreground");
        });
    }
    void TearDown() override {
        engine::ServiceThread::instance().reset();
        engine::MainThreadQueue::instance().clear();
        platform_.set_background_listener(nullptr);
        engine::Platform::set_current(nullptr);
    }

    adnet::AdNetwork& network() { return adnet::AdNetwork::instance(); }
    void configure(const std::function<void(adnet::NetworkConfig&)>& change) {
        network().configure(change);
    }

    // Frames of 1/60 s: the service clock moves on, then what it posted runs.
    void run(double seconds) {
        const long frames = std::lround(seconds / kFrame);
        for (long i = 0; i < frames; ++i) {
            engine::ServiceThread::instance().advance(kFrame);
            engine::MainThreadQueue::instance().drain();
        }
    }

    // A handler noting `what` on the main thread (arguments ignored).
    auto note(std::string what) {
        return [this, what](auto&&...) {
            engine::MainThreadQueue::instance().post([this, what] { events_.push_back(what); });
        };
    }

    std::vector<std::string> events_;
    engine::HeadlessPlatform platform_;
};

}  // namespace adnettest
