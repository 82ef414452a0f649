#pragma once
// The ad overlay over a fresh simulated network on a 1280x720 landscape
// window: banners and full-screen ads are put on screen through the
// network's API, frames move the service clock, and the overlay draws into a
// recording backend and takes clicks in window pixels (origin top-left).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ad_overlay.h"
#include "engine/input/input.h"
#include "engine/render/null_render_backend.h"
#include "packages/adnet/app_open_ad.h"
#include "packages/adnet/banner_view.h"
#include "packages/adnet/interstitial_ad.h"
#include "packages/adnet/rewarded_ad.h"
#include "packages/adnet/rewarded_interstitial_ad.h"
#include "tests/unit/adnet/adnet_fixture.h"

namespace adoverlaytest {

inline constexpr glm::vec2 kScreen{1280, 720};
// The network's 411 dp wide portrait screen fitted to the window's 720 px height.
inline constexpr float kDensity = 720.0f / 411.0f;

class AdOverlayTest : public adnettest::AdnetTest {
  public:
    void SetUp() override {
        AdnetTest::SetUp();
        rewards_ = 0;
    }
    void TearDown() override {
        banners_.clear();
        ad_.reset();
        AdnetTest::TearDown();
    }

    void show_banner(adnet::AdSize size, adnet::AdPosition position) {
        banners_.push_back(adnet::BannerView::create("unit/banner", size, position));
        banners_.back()->load_ad({});
        run(1);
    }

    // Loads one ad of the format, listens to its events and shows it; it is on
    // screen after the next frame.
    void show(adnet::AdFormat format) {
        load(format);
        run(1);
        ASSERT_TRUE(ad_) << "no ad loaded";
        ad_->on_opened(note("opened"));
        ad_->on_closed(note("closed"));
        events_.clear();
        present(format);
        run(adnettest::kFrame);
    }

    // A frame of the overlay drawn over an empty scene.
    const engine::NullRenderBackend& draw() {
        backend_.begin_frame({});
        overlay_.draw(backend_, kScreen);
        backend_.end_frame();
        return backend_;
    }

    // The texts of the last frame drawn, in order.
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& draw : backend_.ui_texts())
            for (const auto& run : draw.runs) out.push_back(run.text);
        return out;
    }

    const engine::UiTextDraw* text_draw(const std::string& text) const {
        for (const auto& draw : backend_.ui_texts())
            if (!draw.runs.empty() && draw.runs[0].text == text) return &draw;
        return nullptr;
    }

    // What handle_pointer answered for the press and for the release.
    struct Claimed {
        bool press;
        bool release;
    };
    Claimed press_release(glm::vec2 press_at, glm::vec2 release_at) {
        Claimed claimed{};
        input_.begin_frame();
        input_.set_pointer(press_at);
        input_.set_pointer_down(true);
        claimed.press = overlay_.handle_pointer(input_, kScreen);
        input_.begin_frame();
        input_.set_pointer(release_at);
        input_.set_pointer_down(false);
        claimed.release = overlay_.handle_pointer(input_, kScreen);
        return claimed;
    }
    Claimed click(glm::vec2 at) { return press_release(at, at); }
    // A press and its release inside one frame; whether the overlay took it.
    bool quick_tap(glm::vec2 at) {
        input_.begin_frame();
        input_.set_pointer(at);
        input_.set_pointer_down(true);
        input_.set_pointer_down(false);
        return overlay_.handle_pointer(input_, kScreen);
    }

    // The centre of the close button, in window pixels.
    static glm::vec2 close_button_centre() {
        const engine::Rect b = cargame::full_screen_card_layout(kScreen, kDensity).close_button;
        return {b.x + b.width / 2, kScreen.y - (b.y + b.height / 2)};
    }

    int rewards_ = 0;
    std::shared_ptr<adnet::FullScreenAd> ad_;
    cargame::AdOverlay overlay_;

  private:
    void load(adnet::AdFormat format) {
        const auto keep = [this](auto ad, std::optional<adnet::AdError>) { ad_ = ad; };
        switch (format) {
            case adnet::AdFormat::Interstitial:
                return adnet::InterstitialAd::load("unit/i", {}, keep);
            case adnet::AdFormat::AppOpen:
                return adnet::AppOpenAd::load("unit/a", {}, keep);
            case adnet::AdFormat::Rewarded:
                return adnet::RewardedAd::load("unit/r", {}, keep);
            case adnet::AdFormat::RewardedInterstitial:
                return adnet::RewardedInterstitialAd::load("unit/ri", {}, keep);
            case adnet::AdFormat::Banner:
                break;
        }
        FAIL() << "not a full-screen format";
    }

    void present(adnet::AdFormat format) {
        const auto reward = [this](const adnet::Reward&) {
            engine::MainThreadQueue::instance().post([this] {
                ++rewards_;
                events_.push_back("reward");
            });
        };
        switch (format) {
            case adnet::AdFormat::Interstitial:
                return std::static_pointer_cast<adnet::InterstitialAd>(ad_)->show();
            case adnet::AdFormat::AppOpen:
                return std::static_pointer_cast<adnet::AppOpenAd>(ad_)->show();
            case adnet::AdFormat::Rewarded:
                return std::static_pointer_cast<adnet::RewardedAd>(ad_)->show(reward);
            case adnet::AdFormat::RewardedInterstitial:
                return std::static_pointer_cast<adnet::RewardedInterstitialAd>(ad_)->show(reward);
            case adnet::AdFormat::Banner:
                break;
        }
    }

    std::vector<std::shared_ptr<adnet::BannerView>> banners_;
    engine::NullRenderBackend backend_;
    engine::Input input_;
};

}  // namespace adoverlaytest
