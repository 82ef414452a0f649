// The network answers on its own thread; the game hands each answer to the
// main thread with engine::on_main_thread. These run under the thread
// sanitizer too.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "packages/adnet/banner_view.h"
#include "packages/adnet/interstitial_ad.h"
#include "tests/unit/adnet/adnet_fixture.h"

namespace adnettest {
namespace {

// A requester that keeps what it hears, like the game's ad components.
class Requester : public engine::Behaviour {
    ENGINE_COMPONENT(Requester, engine::Behaviour)

    std::shared_ptr<adnet::InterstitialAd> ad;
    // Stays empty until the answer runs, so an empty list means still waiting and a second entry
    // would show an answer delivered twice.
    std::vector<std::string> heard;
    std::thread::id heard_on;

    // The answer goes through on_main_thread with a Ref to this requester, and the lambda captures
    // nothing. It reaches the object only through self, so no raw pointer is kept in the request
    // while the object may be destroyed.
    void request() {
        adnet::InterstitialAd::load(
            "unit/1", {},
            engine::on_main_thread(
                engine::Ref<Requester>(this),
                [](Requester& self, std::shared_ptr<adnet::InterstitialAd> loaded,
                   std::optional<adnet::AdError> error) {
                    self.heard_on = std::this_thread::get_id();
                    self.heard.push_back(error ? "failed" : "loaded");
                    self.ad = std::move(loaded);
                }));
    }
};

class AdnetThreads : public AdnetTest {
  protected:
    // Steps the world alone, without run(), so an answer that arrives here came through the
    // world's own frame. The length is rounded to whole frames: 0.45 s is 27 frames and 0.1 s is
    // 6.
    void tick(double seconds) {
        for (long i = 0; i < std::lround(seconds / kFrame); ++i) world_.tick(kFrame);
    }
    Requester& make_requester() {
        return *world_.create_object("requester")->add_component<Requester>();
    }
    engine::World world_;
};

TEST_F(AdnetThreads, AnswersRunOnTheMainThreadInTheFrameTheyAreDue) {
    // This callback is not wrapped in on_main_thread, so it shows which thread the bare answer
    // runs on. The id is atomic because that thread writes it and the test thread reads it.
    std::atomic<std::thread::id> answered_on{};
    adnet::InterstitialAd::load("unit/1", {},
                                [&](auto, auto) { answered_on = std::this_thread::get_id(); });
    Requester& requester = make_requester();
    requester.request();
    tick(0.45);
    EXPECT_TRUE(requester.heard.empty());
    tick(0.1);
    ASSERT_EQ(requester.heard, std::vector<std::string>{"loaded"});
    EXPECT_EQ(requester.heard_on, std::this_thread::get_id());
    EXPECT_NE(answered_on.load(), std::this_thread::get_id());
    EXPECT_TRUE(requester.ad->can_show_ad());
}

TEST_F(AdnetThreads, AnAnswerAfterItsRequesterIsDestroyedTouchesNothing) {
    Requester& requester = make_requester();
    requester.request();
    // 12 frames are too few for the answer, so the request is still on its way when its object is
    // destroyed. The full second that follows takes the clock past the moment it is due.
    tick(0.2);
    world_.destroy(&requester.game_object());
    tick(1);
    EXPECT_EQ(network().requests(adnet::AdFormat::Interstitial), 1);
    EXPECT_EQ(engine::MainThreadQueue::instance().size(), 0u);
}

TEST_F(AdnetThreads, BannersDrivenFromSeveralThreadsStayConsistent) {
    constexpr int kThreads = 4;
    constexpr int kBanners = 25;
    // Filled before the threads start and not resized afterwards, so they can index it without a
    // lock. Thread t uses its own 25 slots: t = 2 takes views 50 to 74.
    std::vector<std::shared_ptr<adnet::BannerView>> views;
    for (int i = 0; i < kThreads * kBanners; ++i)
        views.push_back(
            adnet::BannerView::create("unit/b", adnet::AdSize::banner(), adnet::AdPosition::Top));
    // Atomic because the handlers add to it directly, without posting to the main thread.
    std::atomic<int> loaded{0};
    for (auto& v : views) v->on_loaded([&] { ++loaded; });
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kBanners; ++i) {
                auto& v = views[t * kBanners + i];
                v->load_ad({});
                // Ending on show() leaves the banner wanted on screen, whether its ad arrives
                // before or after the pair of calls.
                v->hide();
                v->show();
            }
        });
    // The frame loop goes on while they request.
    for (int i = 0; i < 60; ++i) world_.tick(kFrame);
    // A thread may make its last request after the 60 frames are over. Joining first gives that
    // request the whole second of ticks below to be answered.
    for (auto& t : threads) t.join();
    tick(1);
    EXPECT_EQ(loaded.load(), kThreads * kBanners);
    EXPECT_EQ(network().visible_banners(), kThreads * kBanners);
    // The first 25 views go, so 75 of the 100 must remain on screen.
    for (int i = 0; i < kBanners; ++i) views[i]->destroy();
    EXPECT_EQ(network().visible_banners(), (kThreads - 1) * kBanners);
}

}  // namespace
}  // namespace adnettest
