/*
 * Loads, shows and replaces the game's ads: indexed banners, interstitials, app-open ads, rewarded
 * interstitials and rewarded videos. Start-up initialises the ad library, requests each kind and
 * then schedules the next scene. Interstitial and both rewarded shows follow one path: begin_show
 * freezes the game behind a panel, a routine waits and shows the held ad, and the ad's events end
 * the show and restore time. shows_ ties those events to their show by response id, so overlapping
 * shows do not unfreeze the game early. Library callbacks go through engine::on_main_thread before
 * they touch this object. Banners have their own retries, driven by update.
 */
#include "game/ads/AdmobAdManager.h"

#include <algorithm>
#include <sstream>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "game/ads/BannerAds.h"
#include "packages/adnet/app_open_ad.h"
#include "packages/adnet/banner_view.h"
#include "packages/adnet/full_screen_ad.h"
#include "packages/adnet/interstitial_ad.h"
#include "packages/adnet/mobile_ads.h"
#include "packages/adnet/rewarded_ad.h"
#include "packages/adnet/rewarded_interstitial_ad.h"

namespace {

using engine::Log;

// A load counts as failed when it brings an error or no ad, so the text must also cover an ad
// missing without an error.
std::string error_text(const std::optional<adnet::AdError>& error) {
    return error ? error->to_string() : "no ad in the answer";
}

// A reward amount as the log shows it: 10, 2.5.
std::string amount_text(double amount) {
    // Stream formatting drops trailing zeros, where std::to_string would print 10.000000.
    std::ostringstream text;
    text << amount;
    return text.str();
}

std::string reward_text(const adnet::Reward& reward) {
    return "Type: " + reward.type + ", amount: " + amount_text(reward.amount) + ".";
}

std::string paid_text(const adnet::AdValue& value) {
    return std::to_string(value.value) + " " + value.currency_code + ".";
}

// The id that ties an ad's events to its show.
std::string response_id(const adnet::FullScreenAd& ad) {
    // shows_.attach, showing and end_of all use this string, so they must take it from the same
    // ad.
    return ad.response_info().response_id;
}

// The name of a held ad for the console: its unit, or nothing.
template <class Ad>
std::string held_unit(const std::shared_ptr<Ad>& ad) {
    return ad ? ad->response_info().ad_unit_id : std::string();
}

}  // namespace

// Publishes fields and operations under fixed names. Some of these strings are also passed to
// schedule and cancel below, so a renamed operation has to change in both places.
void AdmobAdManager::describe(engine::TypeInfo<AdmobAdManager>& t) {
    t.field("blackScreen", &AdmobAdManager::blackScreen);
    t.field("loadingAdPanel", &AdmobAdManager::loadingAdPanel);
    t.field("rewardGarentedPanel", &AdmobAdManager::rewardGarentedPanel);
    t.field("failToLoadAdPanel", &AdmobAdManager::failToLoadAdPanel);
    t.field("nextSceneName", &AdmobAdManager::nextSceneName);
    t.field("ShowTestAds", &AdmobAdManager::ShowTestAds);
    t.field("showLoadingAdsPanel", &AdmobAdManager::showLoadingAdsPanel);
    t.field("stopShowingAds", &AdmobAdManager::stopShowingAds);
    t.field("banner", &AdmobAdManager::banner);
    t.field("interstitialAdID", &AdmobAdManager::interstitialAdID);
    t.static_field("rewardState", &AdmobAdManager::rewardState);
    t.field("RewardeInterstitialAdID", &AdmobAdManager::RewardeInterstitialAdID);
    t.field("wantToShowRewardedInterstitialAd", &AdmobAdManager::wantToShowRewardedInterstitialAd);
    // Held ads are exposed only as their unit id, and read-only; an empty string means that none
    // is held.
    t.read_only<std::string>("_rewardedInterstitialAd", [](const AdmobAdManager& m) {
        return held_unit(m._rewardedInterstitialAd);
    });
    t.read_only<std::string>("_rewardedAd",
                             [](const AdmobAdManager& m) { return held_unit(m._rewardedAd); });
    t.field("rewardedVideoID", &AdmobAdManager::rewardedVideoID);
    t.field("wantToShowVideoAd", &AdmobAdManager::wantToShowVideoAd);
    t.field("appOpenAdID", &AdmobAdManager::appOpenAdID);
    t.field("showAppOpenAd", &AdmobAdManager::showAppOpenAd);
    t.read_only<std::string>("appOpenAd",
                             [](const AdmobAdManager& m) { return held_unit(m.appOpenAd); });
    t.static_field("instance", &AdmobAdManager::instance);
    t.read_only<std::string>("_interstitialAd",
                             [](const AdmobAdManager& m) { return held_unit(m._interstitialAd); });
    t.field("isLoadingIntersitialAd", &AdmobAdManager::isLoadingIntersitialAd);
    t.field("currentTimeScale", &AdmobAdManager::currentTimeScale);
    t.field("wentToBackground", &AdmobAdManager::wentToBackground);
    t.field("isLoadingRewardedINtersitialAd", &AdmobAdManager::isLoadingRewardedINtersitialAd);
    t.field("isLoadedRewardedIntersitialAd", &AdmobAdManager::isLoadedRewardedIntersitialAd);
    t.field("retryAttemptRewarded", &AdmobAdManager::retryAttemptRewarded);

    t.op("InitAds", &AdmobAdManager::InitAds);
    t.op("LoadNextScene", &AdmobAdManager::LoadNextScene);
    t.op("onInitializationComp", &AdmobAdManager::onInitializationComp);
    t.op("LoadInterstitialAd", &AdmobAdManager::LoadInterstitialAd);
    t.op("ShowAdmobInterstitialAd", &AdmobAdManager::ShowAdmobInterstitialAd);
    t.op("showInstersitialAd", &AdmobAdManager::showInstersitialAd);
    t.op("LoadAppOpenAd", &AdmobAdManager::LoadAppOpenAd);
    t.op("DelayInAppOpen", &AdmobAdManager::DelayInAppOpen);
    t.op("showAdmobAppOpenAd", &AdmobAdManager::showAdmobAppOpenAd);
    t.op("adClosed", &AdmobAdManager::adClosed);
    t.op("CreateBannerView", &AdmobAdManager::CreateBannerView);
    t.op("CreateBannerViewCustom", &AdmobAdManager::CreateBannerViewCustom);
    t.op("LoadBannerAd", &AdmobAdManager::LoadBannerAd);
    t.op("showBannerAd", &AdmobAdManager::showBannerAd);
    t.op("hideBanner", &AdmobAdManager::hideBanner);
    t.op("hideBannerAdsForAppOpen", &AdmobAdManager::hideBannerAdsForAppOpen);
    t.op("showBannersForAppOpenAd", &AdmobAdManager::showBannersForAppOpenAd);
    t.op("LoadRewardedInterstitialAd", &AdmobAdManager::LoadRewardedInterstitialAd);
    t.op("ShowRewardedInterstitialAd", &AdmobAdManager::ShowRewardedInterstitialAd);
    t.op("rewardedIntersitial", &AdmobAdManager::rewardedIntersitial);
    t.op("Show_RewardedVideoAd_RewardedIntersitialAd",
         &AdmobAdManager::Show_RewardedVideoAd_RewardedIntersitialAd);
    t.op("LoadRewardedAd", &AdmobAdManager::LoadRewardedAd);
    t.op("ShowRewardedVideoAd", &AdmobAdManager::ShowRewardedVideoAd);
    t.op("showVideoAd", &AdmobAdManager::showVideoAd);
    t.op("gotReward", &AdmobAdManager::gotReward);
    t.op("rewardGarented", &AdmobAdManager::rewardGarented);
    t.op("failToLoadAd", &AdmobAdManager::failToLoadAd);
}

// ---- start-up ----

void AdmobAdManager::awake() {
    // The first manager to wake becomes the shared instance; a later one does not replace it while
    // it is set.
    if (!instance) instance = this;
    engine::keep_across_loads(&game_object());
    InitAds();
}

void AdmobAdManager::update() {
    const bool online = engine::Platform::current().internet_reachable();
    // True only in the frame where the connection returns: offline then online gives true, online
    // then online gives false. was_online_ must be updated after this comparison.
    const bool back_online = online && !was_online_;
    was_online_ = online;
    retry_failed_banners(back_online);
}

void AdmobAdManager::InitAds() {
    adnet::MobileAds::initialize(
        engine::on_main_thread(self(), [](AdmobAdManager& m, const adnet::InitializationStatus&) {
            Log::info("startInit");
            m.onInitializationComp();
        }));
}

// Runs once the ad library reports that it is ready. Each load checks its own switches, so a
// disabled kind simply does nothing.
void AdmobAdManager::onInitializationComp() {
    CreateBannerView();
    LoadInterstitialAd();
    LoadAppOpenAd();
    LoadRewardedInterstitialAd();
    LoadRewardedAd();
    // The scene change waits for a fixed delay, not for the requests above, whose answers may
    // arrive after it.
    schedule("LoadNextScene", kNextSceneDelay);
}

void AdmobAdManager::LoadNextScene() {
    if (nextSceneName.empty()) {
        Log::error("AdmobAdManager: nextSceneName is empty, so no scene follows the start-up");
        return;
    }
    engine::World::current().scenes().load_scene(nextSceneName);
}

// Writes into the stored id itself, so an id replaced by the test id stays replaced even if
// ShowTestAds is turned off later.
void AdmobAdManager::apply_test_id(std::string& id, const char* test_id) const {
    if (id.empty() || ShowTestAds) id = test_id;
}

// ---- the shared pause around a full-screen ad ----

FullScreenShows::Id AdmobAdManager::begin_show() {
    // A show that starts during another would save that one's freeze.
    if (!shows_.in_progress()) currentTimeScale = engine::Time::time_scale();
    // Comes after the time scale is saved: once this show is registered, in_progress would be true
    // and the save would be skipped. For example, a game at speed 1 saves 1 and freezes to 0; a
    // second show must not then save that 0.
    const FullScreenShows::Id show = shows_.begin();
    // Without the panel the game is not frozen, but the show is still registered, so its events
    // are matched in the same way.
    if (showLoadingAdsPanel) {
        engine::Time::set_time_scale(0);
        engine::set_active(loadingAdPanel, true);
    }
    return show;
}

// Does nothing while a show is in progress, so callers must end their own show first or the game
// stays frozen. With overlapping shows, the one that ends last restores the speed.
void AdmobAdManager::restore_time_scale() {
    if (!shows_.in_progress()) engine::Time::set_time_scale(currentTimeScale);
}

// A null ad is never in a show, so callers can pass an empty holder's pointer.
bool AdmobAdManager::in_show(const adnet::FullScreenAd* ad) const {
    return ad && shows_.showing(response_id(*ad));
}

void AdmobAdManager::adClosed() {
    restore_time_scale();
    // While another show is in progress the game stays frozen behind its panel.
    if (!shows_.in_progress()) engine::set_active(loadingAdPanel, false);
    // A full-screen ad may itself put the game in the background; clearing the flag keeps
    // DelayInAppOpen from treating that as the player's return.
    wentToBackground = false;
}

// ---- interstitial ----

void AdmobAdManager::LoadInterstitialAd() {
    if (stopShowingAds) return;
    // The ad on screen asks for the next one when it closes.
    if (in_show(_interstitialAd.get())) return;
    // The flag stays set while a loaded ad waits; one that has expired
    // meanwhile must not block every later interstitial.
    const bool held_is_spent = _interstitialAd && !_interstitialAd->can_show_ad();
    // The flag covers both a request under way and a loaded ad that waits. With a request under
    // way no ad is held, so held_is_spent is false and this returns; with an expired ad held, it
    // goes on and replaces it.
    if (isLoadingIntersitialAd && !held_is_spent) return;
    Log::info("loading intersitial ad");
    // Set before the request, so that a second call made before the answer stops at the check
    // above.
    isLoadingIntersitialAd = true;
    if (_interstitialAd) {
        _interstitialAd->destroy();
        _interstitialAd.reset();
    }
    apply_test_id(interstitialAdID, kTestInterstitialId);
    adnet::InterstitialAd::load(
        interstitialAdID, adnet::AdRequest{},
        engine::on_main_thread(self(), [](AdmobAdManager& m,
                                          const std::shared_ptr<adnet::InterstitialAd>& ad,
                                          const std::optional<adnet::AdError>& error) {
            if (error || !ad) {
                Log::info("interstitial ad failed to load an ad with error : " + error_text(error));
                // Cleared so that a later call can try again; nothing here retries by itself.
                m.isLoadingIntersitialAd = false;
                return;
            }
            Log::info("Interstitial ad loaded with response : " + ad->response_info().to_string());
            m._interstitialAd = ad;
            m.isLoadingIntersitialAd = true;
            // The handlers are attached as soon as the ad is held, before any show can open it.
            m.RegisterReloadHandler(ad);
        }));
}

void AdmobAdManager::RegisterReloadHandler(const std::shared_ptr<adnet::InterstitialAd>& ad) {
    // The handlers capture a copy of the id and not the ad pointer, so they do not keep the ad
    // alive themselves.
    const std::string id = response_id(*ad);
    ad->on_opened(engine::on_main_thread(self(), [](AdmobAdManager& m) {
        // An opened ad no longer waits, so the flag stops standing for it.
        m.isLoadingIntersitialAd = false;
        m.wentToBackground = false;
        Log::info("Intersitial ad opened");
    }));
    ad->on_closed(engine::on_main_thread(self(), [id](AdmobAdManager& m) {
        // The show ends first: adClosed restores time only when no show is in progress, and
        // LoadInterstitialAd returns early while this ad still counts as on screen.
        m.shows_.end_of(id);
        m.isLoadingIntersitialAd = false;
        m.adClosed();
        m.LoadInterstitialAd();
        Log::info("intersitial ad closed");
    }));
    ad->on_failed_to_open(
        engine::on_main_thread(self(), [id](AdmobAdManager& m, const adnet::AdError&) {
            m.shows_.end_of(id);
            // Without this the request below would depend on whether the failed ad still says it
            // can be shown.
            m.isLoadingIntersitialAd = false;
            m.adClosed();
            Log::info("fail To load");
            m.LoadInterstitialAd();
            Log::info("intersitial ad fail to load");
        }));
}

void AdmobAdManager::ShowAdmobInterstitialAd() {
    if (stopShowingAds) return;
    engine::start_routine(this, showInstersitialAd());
}

// Runs as a routine so that the loading panel can stay up for a while before the ad. Each path
// must end the show, either here or through the ad's events, or the game would stay frozen.
engine::Routine AdmobAdManager::showInstersitialAd() {
    const FullScreenShows::Id show = begin_show();
    // Waits in real time because begin_show has set the time scale to 0, and a wait in game time
    // would not advance.
    if (showLoadingAdsPanel) co_await engine::wait_realtime(kLoadingPanelSeconds);
    // Checked after the wait, since the held ad may have expired or been replaced in the meantime.
    if (_interstitialAd && _interstitialAd->can_show_ad()) {
        // Frozen behind the panel until the ad's close or failure runs adClosed.
        shows_.attach(show, response_id(*_interstitialAd));
        // The ad is attached before it is shown, so its events find the show by response id.
        _interstitialAd->show();
        co_return;
    }
    // No ad was ready: the show ends at once, the game resumes and a new ad is requested for next
    // time.
    shows_.end(show);
    restore_time_scale();
    LoadInterstitialAd();
    adClosed();
}

// ---- app open ----

void AdmobAdManager::on_application_pause(bool paused) {
    if (stopShowingAds || !showAppOpenAd) return;
    if (paused) {
        // Leaving only notes the fact; the ad is considered on return, after a delay.
        wentToBackground = true;
        return;
    }
    // A second return before the check replaces it.
    cancel("DelayInAppOpen");
    // The delay leaves time for events of another full-screen ad to clear wentToBackground, so an
    // app-open ad does not follow directly on that ad.
    schedule("DelayInAppOpen", kAppOpenCheckDelay);
}

void AdmobAdManager::DelayInAppOpen() {
    if (wentToBackground) showAdmobAppOpenAd();
}

void AdmobAdManager::showAdmobAppOpenAd() {
    if (stopShowingAds) return;
    if (appOpenAd && appOpenAd->can_show_ad()) {
        // The black screen covers the game before the ad appears; the close and failure handlers
        // take it away again.
        engine::set_active(blackScreen, true);
        appOpenAd->show();
        return;
    }
    // Nothing is shown this time; the ad requested here can serve a later return.
    LoadAppOpenAd();
    Log::info("App open ad is not ready yet.");
}

void AdmobAdManager::LoadAppOpenAd() {
    if (stopShowingAds) return;
    // A held ad is dropped even if it could still be shown, so this is called when there is none
    // ready or when the last one is finished.
    if (appOpenAd) {
        appOpenAd->destroy();
        appOpenAd.reset();
    }
    apply_test_id(appOpenAdID, kTestAppOpenId);
    adnet::AppOpenAd::load(
        appOpenAdID, adnet::AdRequest{},
        engine::on_main_thread(self(),
                               [](AdmobAdManager& m, const std::shared_ptr<adnet::AppOpenAd>& ad,
                                  const std::optional<adnet::AdError>& error) {
                                   // A failed load leaves appOpenAd empty, and the next
                                   // showAdmobAppOpenAd then asks again.
                                   if (error || !ad) return;
                                   m.appOpenAd = ad;
                                   m.RegisterEventHandlers(ad);
                               }));
}

void AdmobAdManager::RegisterEventHandlers(const std::shared_ptr<adnet::AppOpenAd>& ad) {
    ad->on_opened(engine::on_main_thread(self(), [](AdmobAdManager& m) {
        // Banners are hidden when the ad has really opened, not when it is requested, so a failed
        // opening does not hide them.
        m.hideBannerAdsForAppOpen();
        Log::info("App open ad full screen content opened.");
    }));
    ad->on_closed(engine::on_main_thread(self(), [](AdmobAdManager& m) {
        engine::set_active(m.blackScreen, false);
        m.showBannersForAppOpenAd();
        Log::info("App open ad full screen content closed.");
        // The ad's own trip through the background must not count as a return that calls for
        // another ad.
        m.wentToBackground = false;
        m.LoadAppOpenAd();
    }));
    ad->on_failed_to_open(
        engine::on_main_thread(self(), [](AdmobAdManager& m, const adnet::AdError& error) {
            m.LoadAppOpenAd();
            engine::set_active(m.blackScreen, false);
            Log::info("App open ad failed to open full screen content with error : " +
                      error.to_string());
        }));
}

// ---- indexed banners ----

void AdmobAdManager::CreateBannerView() {
    if (stopShowingAds) return;
    const int32_t count = static_cast<int32_t>(banner.size());
    for (int32_t i = 0; i < count; ++i) {
        Log::info(std::to_string(i) + " + " + std::to_string(count));
        Log::info("Creating Banner With Index" + std::to_string(i));
        // _bannerView runs parallel to banner: the view at i belongs to the settings at i.
        if (_bannerView.size() < static_cast<size_t>(i) + 1) _bannerView.resize(i + 1);
        apply_test_id(banner[i].BannerId, kTestBannerId);
        CreateBannerViewCustom(i);
        // Handlers go on after the view is created and before it loads, so that the answer finds
        // them in place.
        ListenToAdEvents(_bannerView[i], i);
        LoadBannerAd(i);
    }
}

// A negative index is logged as an error, with the operation's name. With 3 banners, 0 to 2 give
// true, 3 gives a silent false and -1 gives a logged false.
bool AdmobAdManager::is_banner_index(int32_t index, const char* operation) const {
    if (index < 0) {
        Log::error(std::string("AdmobAdManager.") + operation + ": no banner has the index " +
                   std::to_string(index));
        return false;
    }
    // At or past the end: ignored, as designers may ask for banners a scene does not have.
    return static_cast<size_t>(index) < banner.size();
}

// Null means either that the index is out of range or that the slot has no view yet; callers treat
// both alike.
adnet::BannerView* AdmobAdManager::indexed_view(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= _bannerView.size()) return nullptr;
    return _bannerView[index].get();
}

void AdmobAdManager::CreateBannerViewCustom(int32_t index) {
    if (stopShowingAds || !is_banner_index(index, "CreateBannerViewCustom")) return;
    if (_bannerView.size() <= static_cast<size_t>(index)) _bannerView.resize(index + 1);
    // The old view is destroyed before its slot is overwritten. The new one has no ad until
    // LoadBannerAd is called.
    if (_bannerView[index]) _bannerView[index]->destroy();
    bannerView& record = banner[index];
    _bannerView[index] =
        adnet::BannerView::create(record.BannerId, record._AdSize(), record.BannerPosition);
}

void AdmobAdManager::LoadBannerAd(int32_t index) {
    if (stopShowingAds || !is_banner_index(index, "LoadBannerAd")) return;
    // Makes a missing view on demand. The lookup is then repeated, since the creation fills the
    // slot and may have resized the vector.
    if (!indexed_view(index)) CreateBannerViewCustom(index);
    if (adnet::BannerView* view = indexed_view(index)) view->load_ad(adnet::AdRequest{});
}

// The handlers capture the index and not a reference into the vectors, so they look up the current
// records when an event arrives.
void AdmobAdManager::ListenToAdEvents(const std::shared_ptr<adnet::BannerView>& view,
                                      int32_t index) {
    if (!view) return;
    view->on_impression(engine::on_main_thread(
        self(), [](AdmobAdManager&) { Log::info("banner recorded impression"); }));
    view->on_loaded(engine::on_main_thread(self(), [index](AdmobAdManager& m) {
        // The list may have changed since the request, so the index is checked again.
        if (!m.is_banner_index(index, "banner loaded")) return;
        // A success clears any pending retry and puts the delay back to its starting value.
        m.banner_retry(index) = BannerRetry{};
        bannerView& record = m.banner[index];
        record.bannerLoaded = true;
        // An always-shown banner is marked as showing. Any other is hidden on load unless it was
        // already meant to be visible, as when a visible banner reloads.
        if (record.isAlwaysShowingAd) {
            record.isAlreadyShowing = true;
        } else if (!record.isAlreadyShowing) {
            if (adnet::BannerView* v = m.indexed_view(index)) v->hide();
        }
        Log::info("Banner ad loaded: " + std::to_string(index));
    }));
    view->on_load_failed(
        engine::on_main_thread(self(), [index](AdmobAdManager& m, const adnet::AdError& error) {
            if (!m.is_banner_index(index, "banner failed")) return;
            // Offline, a timed retry would only fail again, so the banner waits for update to see
            // the connection return. bannerLoaded keeps its value in this case.
            if (!engine::Platform::current().internet_reachable()) {
                m.banner_retry(index).waiting_for_internet = true;
                return;
            }
            m.banner[index].bannerLoaded = false;
            m.retry_banner_later(index);
            Log::error("fail to load banner: " + std::to_string(index) + error.to_string());
        }));
    view->on_paid(
        engine::on_main_thread(self(), [index](AdmobAdManager&, const adnet::AdValue& value) {
            Log::info("admob Banner " + std::to_string(index) + " paid " +
                      std::to_string(value.value) + ".");
        }));
}

// Grows the list on demand. The reference is valid only until a later call resizes the vector, so
// it should not be kept.
AdmobAdManager::BannerRetry& AdmobAdManager::banner_retry(int32_t index) {
    if (banner_retries_.size() <= static_cast<size_t>(index)) banner_retries_.resize(index + 1);
    return banner_retries_[index];
}

// The current delay sets the due time and is then doubled for the next failure, up to the cap: a
// delay of d gives waits of d, 2d, 4d and so on. Unscaled time lets retries go on while the game
// is frozen.
void AdmobAdManager::retry_banner_later(int32_t index) {
    BannerRetry& retry = banner_retry(index);
    retry.due = engine::Time::unscaled_time() + retry.delay;
    retry.delay = std::min(retry.delay * 2, kBannerRetryLongestDelay);
}

// Called each frame. A banner is tried again when its time has come, or at once when the
// connection returns and it waits for either reason.
void AdmobAdManager::retry_failed_banners(bool back_online) {
    const double now = engine::Time::unscaled_time();
    for (size_t i = 0; i < banner_retries_.size(); ++i) {
        BannerRetry& retry = banner_retries_[i];
        // The small tolerance lets a retry run in the frame where the times are equal but for
        // rounding.
        const bool due = retry.due && now + engine::kTimeEpsilon >= *retry.due;
        const bool waiting = retry.due || retry.waiting_for_internet;
        if (!due && !(back_online && waiting)) continue;
        // Both marks are cleared before loading, so one failure leads to one new request and not
        // one each frame. delay is kept, so repeated failures still back off.
        retry.due.reset();
        retry.waiting_for_internet = false;
        LoadBannerAd(static_cast<int32_t>(i));
    }
}

void AdmobAdManager::showBannerAd(int32_t index) {
    if (stopShowingAds || !is_banner_index(index, "showBannerAd")) return;
    adnet::BannerView* view = indexed_view(index);
    if (!view) {
        CreateBannerViewCustom(index);
        return;
    }
    bannerView& record = banner[index];
    // A banner that is already visible is not shown again, so repeated calls have no effect.
    if (record.isAlreadyShowing) return;
    // Nothing has loaded to show, so this call only requests the ad.
    if (!record.bannerLoaded) {
        LoadBannerAd(index);
        return;
    }
    record.isAlreadyShowing = true;
    view->show();
    Log::info("Banner Showing: " + std::to_string(index));
}

void AdmobAdManager::hideBanner(int32_t index) {
    if (stopShowingAds || !is_banner_index(index, "hideBanner")) return;
    adnet::BannerView* view = indexed_view(index);
    if (!view) return;
    // Clearing the flag also keeps the banner hidden when it reloads and when an app-open ad
    // closes.
    banner[index].isAlreadyShowing = false;
    view->hide();
    Log::info("Banner Hidden: " + std::to_string(index));
}

void AdmobAdManager::hideBannerAdsForAppOpen() {
    if (BannerAds* placements = BannerAds::instance.get())
        placements->HideBannersForAppOpenAd();
    else
        Log::error("AdmobAdManager: there is no BannerAds to hide for the app-open ad");
    engine::set_active(blackScreen, true);
    // isAlreadyShowing is left set while the banner is hidden, because showBannersForAppOpenAd
    // uses it to tell which banners to bring back. Both sizes are checked since the two lists can
    // differ in length.
    for (size_t i = 0; i < _bannerView.size() && i < banner.size(); ++i)
        if (banner[i].isAlreadyShowing && _bannerView[i]) _bannerView[i]->hide();
}

void AdmobAdManager::showBannersForAppOpenAd() {
    if (BannerAds* placements = BannerAds::instance.get())
        placements->ShowBannersForAppOpenAd();
    else
        Log::error("AdmobAdManager: there is no BannerAds to restore after the app-open ad");
    engine::set_active(blackScreen, false);
    // Only banners that were visible before the ad return; one hidden by hideBanner stays hidden.
    for (size_t i = 0; i < _bannerView.size() && i < banner.size(); ++i)
        if (banner[i].isAlreadyShowing && _bannerView[i]) _bannerView[i]->show();
}

// ---- rewarded interstitial ----

void AdmobAdManager::LoadRewardedInterstitialAd() {
    if (!wantToShowRewardedInterstitialAd) return;
    apply_test_id(RewardeInterstitialAdID, kTestRewardedInterstitialId);
    // One request at a time, and the ad on screen is not replaced. Unlike the interstitial,
    // loading and loaded have a flag each.
    if (isLoadingRewardedINtersitialAd || in_show(_rewardedInterstitialAd.get())) return;
    // An ad that can still be shown is kept. The flag alone is not enough, because a loaded ad may
    // have expired.
    if (isLoadedRewardedIntersitialAd && _rewardedInterstitialAd &&
        _rewardedInterstitialAd->can_show_ad())
        return;
    isLoadedRewardedIntersitialAd = false;
    if (_rewardedInterstitialAd) {
        _rewardedInterstitialAd->destroy();
        _rewardedInterstitialAd.reset();
    }
    isLoadingRewardedINtersitialAd = true;
    Log::info("Loading the rewarded interstitial ad.");
    adnet::RewardedInterstitialAd::load(
        RewardeInterstitialAdID, adnet::AdRequest{{kRewardedInterstitialKeyword}},
        engine::on_main_thread(
            self(), [](AdmobAdManager& m, const std::shared_ptr<adnet::RewardedInterstitialAd>& ad,
                       const std::optional<adnet::AdError>& error) {
                if (error || !ad) {
                    Log::error("rewarded interstitial ad failed to load an ad with error : " +
                               error_text(error));
                    // Both flags are cleared, so a later call passes the checks and sends a new
                    // request.
                    m.isLoadingRewardedINtersitialAd = false;
                    m.isLoadedRewardedIntersitialAd = false;
                    return;
                }
                Log::info("Rewarded interstitial ad loaded with response : " +
                          ad->response_info().to_string());
                m.isLoadingRewardedINtersitialAd = false;
                m.isLoadedRewardedIntersitialAd = true;
                m._rewardedInterstitialAd = ad;
                m.RegisterEventHandlers(ad);
            }));
}

void AdmobAdManager::RegisterEventHandlers(
    const std::shared_ptr<adnet::RewardedInterstitialAd>& ad) {
    // Copied into the handlers, so each one ends the show of this ad even after the manager holds
    // another.
    const std::string id = response_id(*ad);
    ad->on_paid(engine::on_main_thread(self(), [](AdmobAdManager& m, const adnet::AdValue& value) {
        m.wentToBackground = false;
        Log::info("Rewarded interstitial ad paid " + paid_text(value));
    }));
    ad->on_impression(engine::on_main_thread(self(), [id](AdmobAdManager& m) {
        // As with a close, the show ends before the time scale is restored, otherwise the restore
        // would do nothing.
        m.shows_.end_of(id);
        m.restore_time_scale();
        m.wentToBackground = false;
        Log::info("Rewarded interstitial ad recorded an impression.");
    }));
    ad->on_clicked(engine::on_main_thread(
        self(), [](AdmobAdManager&) { Log::info("Rewarded interstitial ad was clicked."); }));
    ad->on_opened(engine::on_main_thread(self(), [](AdmobAdManager& m) {
        m.wentToBackground = false;
        Log::info("Rewarded interstitial ad full screen content opened.");
    }));
    ad->on_closed(engine::on_main_thread(self(), [id](AdmobAdManager& m) {
        // Ended before adClosed, which leaves the game frozen while any show is in progress.
        m.shows_.end_of(id);
        m.adClosed();
        m.rewardGarented();
        Log::info("Rewarded interstitial ad full screen content closed.");
        m.isLoadedRewardedIntersitialAd = false;
    }));
    ad->on_failed_to_open(
        engine::on_main_thread(self(), [id](AdmobAdManager& m, const adnet::AdError& error) {
            m.shows_.end_of(id);
            // adClosed removes the loading panel first, then failToLoadAd puts up its own.
            m.adClosed();
            m.failToLoadAd();
            m.isLoadingRewardedINtersitialAd = false;
            Log::error("Rewarded interstitial ad failed to open full screen content with error : " +
                       error.to_string());
        }));
}

void AdmobAdManager::ShowRewardedInterstitialAd() {
    if (stopShowingAds) return;
    engine::start_routine(this, rewardedIntersitial());
}

// Same course as showInstersitialAd, but with a reward callback and with a panel that tells the
// player when there was no ad.
engine::Routine AdmobAdManager::rewardedIntersitial() {
    const FullScreenShows::Id show = begin_show();
    if (showLoadingAdsPanel) co_await engine::wait_realtime(kLoadingPanelSeconds);
    if (_rewardedInterstitialAd && _rewardedInterstitialAd->can_show_ad()) {
        shows_.attach(show, response_id(*_rewardedInterstitialAd));
        _rewardedInterstitialAd->show(
            engine::on_main_thread(self(), [show](AdmobAdManager& m, const adnet::Reward& reward) {
                // The reward callback ends the show by its own number, captured here, where the
                // ad's events end it by response id.
                m.shows_.end(show);
                Log::info("Rewarded interstitial ad rewarded the user. " + reward_text(reward));
                m.isLoadedRewardedIntersitialAd = false;
                m.gotReward();
                m.rewardGarented();
            }));
        co_return;
    }
    retryAttemptRewarded++;
    // The show ends before adClosed and failToLoadAd, since both restore time only when none is in
    // progress.
    shows_.end(show);
    adClosed();
    failToLoadAd();
    // The retry is delayed; if an ad is on its way or ready by then, LoadRewardedInterstitialAd
    // returns at its own checks.
    schedule("LoadRewardedInterstitialAd", kRewardedInterstitialRetryDelay);
}

// ---- rewarded ----

void AdmobAdManager::LoadRewardedAd() {
    if (stopShowingAds || !wantToShowVideoAd) return;
    // The ad on screen asks for the next one when it closes.
    if (in_show(_rewardedAd.get())) return;
    apply_test_id(rewardedVideoID, kTestRewardedId);
    // Any ad held here is dropped, even a usable one, so a call always leads to a fresh request
    // once the checks above have passed.
    if (_rewardedAd) {
        _rewardedAd->destroy();
        _rewardedAd.reset();
    }
    Log::info("Loading the rewarded ad.");
    adnet::RewardedAd::load(
        rewardedVideoID, adnet::AdRequest{},
        engine::on_main_thread(self(), [](AdmobAdManager& m,
                                          const std::shared_ptr<adnet::RewardedAd>& ad,
                                          const std::optional<adnet::AdError>& error) {
            if (error || !ad) {
                Log::error("Rewarded ad failed to load an ad with error : " + error_text(error));
                // _rewardedAd stays empty, so shows take the no-ad path until another load
                // succeeds.
                return;
            }
            Log::info("Rewarded ad loaded with response : " + ad->response_info().to_string());
            m._rewardedAd = ad;
            m.RegisterVideoAdEventHandlers(ad);
        }));
}

void AdmobAdManager::RegisterVideoAdEventHandlers(const std::shared_ptr<adnet::RewardedAd>& ad) {
    const std::string id = response_id(*ad);
    ad->on_paid(engine::on_main_thread(self(), [](AdmobAdManager&, const adnet::AdValue& value) {
        Log::info("Rewarded ad paid " + paid_text(value));
    }));
    ad->on_impression(engine::on_main_thread(
        self(), [](AdmobAdManager&) { Log::info("Rewarded ad recorded an impression."); }));
    ad->on_clicked(engine::on_main_thread(
        self(), [](AdmobAdManager&) { Log::info("Rewarded ad was clicked."); }));
    ad->on_opened(engine::on_main_thread(
        self(), [](AdmobAdManager&) { Log::info("Rewarded ad full screen content opened."); }));
    ad->on_closed(engine::on_main_thread(self(), [id](AdmobAdManager& m) {
        // Must precede LoadRewardedAd, which returns without a request while this ad still counts
        // as on screen.
        m.shows_.end_of(id);
        m.adClosed();
        Log::info("Rewarded ad full screen content closed.");
        m.LoadRewardedAd();
    }));
    ad->on_failed_to_open(
        engine::on_main_thread(self(), [id](AdmobAdManager& m, const adnet::AdError& error) {
            // Follows the close handler's order, with the failure panel added before the next ad
            // is requested.
            m.shows_.end_of(id);
            m.adClosed();
            m.failToLoadAd();
            Log::error("Rewarded ad failed to open full screen content with error : " +
                       error.to_string());
            m.LoadRewardedAd();
        }));
}

void AdmobAdManager::ShowRewardedVideoAd() {
    if (stopShowingAds || !wantToShowVideoAd) return;
    engine::start_routine(this, showVideoAd());
}

// The ad is looked up after the panel's wait, so one that finished loading during that time can
// still be used.
engine::Routine AdmobAdManager::showVideoAd() {
    const FullScreenShows::Id show = begin_show();
    if (showLoadingAdsPanel) co_await engine::wait_realtime(kLoadingPanelSeconds);
    if (_rewardedAd && _rewardedAd->can_show_ad()) {
        shows_.attach(show, response_id(*_rewardedAd));
        _rewardedAd->show(
            engine::on_main_thread(self(), [show](AdmobAdManager& m, const adnet::Reward& reward) {
                // The show has to end before rewardGarented, which would otherwise leave the game
                // frozen.
                m.shows_.end(show);
                m.gotReward();
                m.rewardGarented();
                Log::info("Rewarded ad rewarded the user. " + reward_text(reward));
            }));
        co_return;
    }
    // With no ad ready the player gets the failure panel. No request is made here, unlike in the
    // interstitial routine.
    shows_.end(show);
    adClosed();
    failToLoadAd();
}

// The rewarded video has priority and the rewarded interstitial is the fallback. When neither is
// ready nothing happens, not even a failure panel. The chosen routine checks its ad again after
// the wait.
void AdmobAdManager::Show_RewardedVideoAd_RewardedIntersitialAd() {
    if (_rewardedAd && _rewardedAd->can_show_ad())
        ShowRewardedVideoAd();
    else if (_rewardedInterstitialAd && _rewardedInterstitialAd->can_show_ad())
        ShowRewardedInterstitialAd();
}

// Only logs; no reward is credited here.
void AdmobAdManager::gotReward() {
    Log::info("Rewarding User");
}

// The reward and failure panels exclude each other, so each of these two methods shows one and
// hides the other. Time resumes only when no other show is in progress.
void AdmobAdManager::rewardGarented() {
    restore_time_scale();
    engine::set_active(rewardGarentedPanel, true);
    engine::set_active(failToLoadAdPanel, false);
}

void AdmobAdManager::failToLoadAd() {
    restore_time_scale();
    engine::set_active(rewardGarentedPanel, false);
    engine::set_active(failToLoadAdPanel, true);
}
