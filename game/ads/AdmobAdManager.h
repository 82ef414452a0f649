#pragma once
// The persistent owner of every full-screen ad (interstitial, app open,
// rewarded, rewarded interstitial) and of the indexed banners. It starts the
// ad network when it is created, loads the next scene 4 s after the network
// has started, keeps one ad of each format ready, pauses the game's time
// around a shown ad, and shows an app-open ad when the player comes back.
//
// The network answers on its own thread: every answer is handed to the main
// thread (engine::on_main_thread) before it touches anything, and an answer
// arriving after this component is gone does nothing.
//
// Full-screen shows may overlap: the time scale saved by the first one is
// given back when the last one ends (FullScreenShows knows which are in
// progress). An indexed banner that fails is tried again after a delay of
// real time that doubles from 1 s to 64 s, and at once when the internet
// comes back.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/ads/BannerAds.h"
#include "game/ads/FullScreenShows.h"
#include "game/ads/bannerView.h"
#include "packages/adnet/ad_error.h"

namespace adnet {
class BannerView;
class FullScreenAd;
}  // namespace adnet

namespace engine {
class GameObject;
}

class AdmobAdManager : public engine::Behaviour {
    ENGINE_COMPONENT(AdmobAdManager, engine::Behaviour)
    static void describe(engine::TypeInfo<AdmobAdManager>& t);

  public:
    // The network's published test units.
    static constexpr const char* kTestBannerId = BannerAds::kTestBannerId;
    static constexpr const char* kTestInterstitialId = "ca-app-pub-3940256099942544/1033173712";
    static constexpr const char* kTestAppOpenId = "ca-app-pub-3940256099942544/9257395921";
    static constexpr const char* kTestRewardedInterstitialId =
        "ca-app-pub-3940256099942544/5354046379";
    static constexpr const char* kTestRewardedId = "ca-app-pub-3940256099942544/5224354917";
    // The keyword the rewarded interstitial's request carries.
    static constexpr const char* kRewardedInterstitialKeyword = "car-driving-game";
    static constexpr double kLoadingPanelSeconds = 2;
    static constexpr double kNextSceneDelay = 4;
    static constexpr double kAppOpenCheckDelay = 0.15;
    static constexpr double kRewardedInterstitialRetryDelay = 1;
    // Real time before an indexed banner that failed is tried again: the
    // first delay, doubled after each failure up to the longest. Real time,
    // as the network's answers come in real time and banners stay on screen
    // in a paused game (time scale 0), where game time would never retry.
    static constexpr double kBannerRetryFirstDelay = 1;
    static constexpr double kBannerRetryLongestDelay = 64;

    engine::Ref<engine::GameObject> blackScreen;
    engine::Ref<engine::GameObject> loadingAdPanel;
    engine::Ref<engine::GameObject> rewardGarentedPanel;
    engine::Ref<engine::GameObject> failToLoadAdPanel;
    std::string nextSceneName;
    bool ShowTestAds = false;
    bool showLoadingAdsPanel = false;
    bool stopShowingAds = false;
    std::vector<bannerView> banner;
    std::string interstitialAdID;
    static inline std::string rewardState;
    std::string RewardeInterstitialAdID;
    bool wantToShowRewardedInterstitialAd = false;
    std::string rewardedVideoID;
    bool wantToShowVideoAd = false;
    std::string appOpenAdID;
    bool showAppOpenAd = false;
    static inline engine::Ref<AdmobAdManager> instance;

    void awake() override;
    void update() override;
    void on_application_pause(bool paused) override;

    void InitAds();
    void LoadInterstitialAd() { load(Format::Interstitial); }
    void ShowAdmobInterstitialAd() { show(Format::Interstitial); }
    void LoadAppOpenAd() { load(Format::AppOpen); }
    void showAdmobAppOpenAd() { show(Format::AppOpen); }
    void showBannerAd(int32_t index);
    void hideBanner(int32_t index);
    void hideBannerAdsForAppOpen();
    void showBannersForAppOpenAd();
    void LoadRewardedInterstitialAd() { load(Format::RewardedInterstitial); }
    void ShowRewardedInterstitialAd() { show(Format::RewardedInterstitial); }
    void Show_RewardedVideoAd_RewardedIntersitialAd();
    void LoadRewardedAd() { load(Format::Rewarded); }
    void ShowRewardedVideoAd() { show(Format::Rewarded); }

    // The views of the indexed banners, parallel to `banner`.
    const std::vector<std::shared_ptr<adnet::BannerView>>& banner_views() const {
        return _bannerView;
    }

  private:
    // The four full-screen formats; row(format) holds all that differs
    // between them, and one path per step (load, events, show) reads it.
    enum class Format { Interstitial, AppOpen, RewardedInterstitial, Rewarded };
    struct Event;
    struct FormatRow;
    static const FormatRow& row(Format format);

    void LoadNextScene();
    void onInitializationComp();
    engine::Routine showInstersitialAd() { return show_after_pause(Format::Interstitial); }
    void DelayInAppOpen();
    void adClosed();

    void CreateBannerView();
    void CreateBannerViewCustom(int32_t index);
    void LoadBannerAd(int32_t index);
    void ListenToAdEvents(const std::shared_ptr<adnet::BannerView>& view, int32_t index);

    engine::Routine rewardedIntersitial() { return show_after_pause(Format::RewardedInterstitial); }
    engine::Routine showVideoAd() { return show_after_pause(Format::Rewarded); }
    void gotReward();
    void rewardGarented();
    void failToLoadAd();
    // The reward panel or the fail panel, with the game's time given back.
    void show_reward_outcome(bool rewarded);
    // The banners and the black screen around an app-open ad.
    void step_aside_for_app_open(bool covered);

    void load(Format format);
    void loaded(const FormatRow& r, const std::shared_ptr<adnet::FullScreenAd>& ad,
                const std::optional<adnet::AdError>& error);
    void attach_handlers(const FormatRow& r, const std::shared_ptr<adnet::FullScreenAd>& ad);
    // The handler of one event of an ad: posted to the main thread with the
    // event's detail (error, paid value, reward) as its log shows it.
    auto on_event(const FormatRow& r, const Event& event, std::string response_id);
    // What an event (or a show's start or miss) does, as its row tells.
    void happen(const FormatRow& r, const Event& event, const std::string& response_id,
                const std::string& detail);
    void show(Format format);
    // The show routines: the shared pause, then the ad or its miss.
    engine::Routine show_after_pause(Format format);
    // Puts the held ad on screen when it can be shown, or runs the miss;
    // `show` is the show in progress it belongs to, if it pauses the game.
    void present_or_miss(const FormatRow& r, std::optional<FullScreenShows::Id> show);
    bool ready_to_show(Format format) const;
    // The format may be asked for or shown now (stopShowingAds, its own flag).
    bool allows(const FormatRow& r, bool for_show) const;
    // A request is on its way, or a marked ad waits that can still be shown.
    bool waits(const FormatRow& r) const;
    void mark(bool AdmobAdManager::*flag, bool value);
    bool marked(bool AdmobAdManager::*flag) const;

    // The shared start of every full-screen show: saves the time scale
    // (unless another show is in progress) and, with the loading panel,
    // freezes the game; the show must then wait kLoadingPanelSeconds of real
    // time.
    FullScreenShows::Id begin_show();
    // Every restore of the time scale: only once no show is in progress.
    void restore_time_scale();
    // The ad is on screen in a show in progress: it must not be destroyed,
    // for its events end that show.
    bool in_show(const adnet::FullScreenAd* ad) const;
    // Writes the test id into an id field that is empty or when ShowTestAds is set.
    void apply_test_id(std::string& id, const char* test_id) const;
    // View i of the indexed banners, or null.
    adnet::BannerView* indexed_view(int32_t index) const;
    bool is_banner_index(int32_t index, const char* operation) const;
    engine::Ref<AdmobAdManager> self() { return engine::Ref<AdmobAdManager>(this); }

    // When an indexed banner that failed is tried again.
    struct BannerRetry {
        double delay = kBannerRetryFirstDelay;
        // Real time of the next try.
        std::optional<double> due;
        // It failed while the internet was off: tried again when it is back.
        bool waiting_for_internet = false;
    };
    BannerRetry& banner_retry(int32_t index);
    void retry_banner_later(int32_t index);
    // Tries again the failed banners that are due, or all of them when the
    // internet has just come back.
    void retry_failed_banners(bool back_online);

    std::vector<std::shared_ptr<adnet::BannerView>> _bannerView;
    // The held ads, each of its row's class (the row's load puts it there).
    std::shared_ptr<adnet::FullScreenAd> _rewardedInterstitialAd;
    std::shared_ptr<adnet::FullScreenAd> _rewardedAd;
    std::shared_ptr<adnet::FullScreenAd> appOpenAd;
    std::shared_ptr<adnet::FullScreenAd> _interstitialAd;
    bool isLoadingIntersitialAd = false;
    float currentTimeScale = 1;
    bool wentToBackground = false;
    bool isLoadingRewardedINtersitialAd = false;
    bool isLoadedRewardedIntersitialAd = false;
    int32_t retryAttemptRewarded = 0;

    FullScreenShows shows_;
    std::vector<BannerRetry> banner_retries_;
    bool was_online_ = true;
};
