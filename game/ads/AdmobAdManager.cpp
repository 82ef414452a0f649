// Index of this file:
//   helpers
//   reflection
//   start-up
//   the shared pause around a full-screen ad
//   the four full-screen formats
//   app open
//   indexed banners
//   rewards

#include "game/ads/AdmobAdManager.h"

#include <algorithm>
#include <array>
#include <functional>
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

// ---- helpers ----

namespace {

using engine::Log;

// Runs four full-screen ad formats from one table of rows, and a list of indexed banners beside
// them. load() requests an ad, loaded() stores it and ties its handlers to its response id, show()
// presents it, and the ad's events come back through happen(), which runs the steps the row lists.
// Formats that pause share shows_ and currentTimeScale, so the clock is put back only when no show
// is in progress. Ad callbacks pass through engine::on_main_thread before they touch the manager.
// Banner views sit in _bannerView under the same index as their records in banner, and update()
// drives their retries.
std::string error_text(const std::optional<adnet::AdError>& error) {
    // loaded() also comes here when the answer holds neither an ad nor an error, so an empty
    // optional still needs a text.
    return error ? error->to_string() : "no ad in the answer";
}

// The id that ties an ad's events to its show.
std::string response_id(const adnet::FullScreenAd& ad) {
    return ad.response_info().response_id;
}

}  // namespace

// The calls and texts the table of formats names: the game's sources may be
// built as one unit.
namespace full_screen_formats {

using LoadDone =
    std::function<void(std::shared_ptr<adnet::FullScreenAd>, std::optional<adnet::AdError>)>;

// How one format is asked for and put on screen; `present` takes an ad of
// that format only (its `request` made it) and gives the reward callback to
// the formats that reward.
struct Calls {
    void (*request)(const std::string& unit, const adnet::AdRequest& request, LoadDone done);
    void (*present)(adnet::FullScreenAd& ad, adnet::FullScreenAd::RewardCallback reward);
};

// Adapts a format's typed load callback to the base-class LoadDone, so the table can hold one
// function pointer type for all formats. The error is passed on untouched, and the ad pointer may
// be null.
template <class Ad>
void request_as(const std::string& unit, const adnet::AdRequest& request, LoadDone done) {
    Ad::load(unit, request,
             [done = std::move(done)](std::shared_ptr<Ad> ad, std::optional<adnet::AdError> error) {
                 done(std::move(ad), std::move(error));
             });
}

// The cast is unchecked: an ad of another format here is undefined behaviour, so a row's calls and
// held ad must belong together. For a format whose show() takes no callback the reward is dropped,
// and that row's rewarded event never runs.
template <class Ad>
void present_as(adnet::FullScreenAd& ad, adnet::FullScreenAd::RewardCallback reward) {
    Ad& shown = static_cast<Ad&>(ad);
    // Decided at compile time per format. The branch not taken is never instantiated, so a class
    // without show(reward) still compiles.
    if constexpr (requires { shown.show(reward); })
        shown.show(std::move(reward));
    else
        shown.show();
}

// One constant object per ad class with static storage, which lets the constexpr table keep its
// address.
template <class Ad>
inline constexpr Calls kCalls{&request_as<Ad>, &present_as<Ad>};

struct LogLine {
    // nullptr: no line.
    const char* text = nullptr;
    engine::LogLevel level = engine::LogLevel::Info;
    // The detail (response, error, paid value, reward) follows the text.
    bool detailed = false;
};

constexpr LogLine with_detail(const char* text, engine::LogLevel level = engine::LogLevel::Info) {
    return {text, level, true};
}

// A line without text writes nothing, so a row can leave out any line and callers need no test of
// their own.
void write_line(const LogLine& line, const std::string& detail) {
    if (!line.text) return;
    engine::Log::write(line.level, line.detailed ? line.text + detail : std::string(line.text));
}

// A reward amount as the log shows it: 10, 2.5.
std::string amount_text(double amount) {
    // Default stream formatting drops trailing zeros, where std::to_string would give 2.500000 for
    // 2.5. It keeps six significant digits, so 1234567 reads as 1.23457e+06.
    std::ostringstream text;
    text << amount;
    return text.str();
}

// The detail of an event, by what it carries.
std::string detail_text() {
    return {};
}

// on_event() picks among these overloads by what the ad event carries. An event with a new kind of
// payload needs its own overload here, or its handler does not compile.
std::string detail_text(const adnet::AdError& error) {
    return error.to_string();
}

std::string detail_text(const adnet::AdValue& value) {
    return std::to_string(value.value) + " " + value.currency_code + ".";
}

std::string detail_text(const adnet::Reward& reward) {
    return "Type: " + reward.type + ", amount: " + amount_text(reward.amount) + ".";
}

}  // namespace full_screen_formats

using full_screen_formats::detail_text;
using full_screen_formats::write_line;

// ---- reflection ----

void AdmobAdManager::describe(engine::TypeInfo<AdmobAdManager>& t) {
    // A held ad reads as the unit it holds, or "".
    const auto held_field = [&t](const char* name,
                                 std::shared_ptr<adnet::FullScreenAd> AdmobAdManager::*field) {
        t.read_only<std::string>(name, [field](const AdmobAdManager& m) {
            const std::shared_ptr<adnet::FullScreenAd>& ad = m.*field;
            return ad ? ad->response_info().ad_unit_id : std::string();
        });
    };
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
    held_field("_rewardedInterstitialAd", &AdmobAdManager::_rewardedInterstitialAd);
    held_field("_rewardedAd", &AdmobAdManager::_rewardedAd);
    t.field("rewardedVideoID", &AdmobAdManager::rewardedVideoID);
    t.field("wantToShowVideoAd", &AdmobAdManager::wantToShowVideoAd);
    t.field("appOpenAdID", &AdmobAdManager::appOpenAdID);
    t.field("showAppOpenAd", &AdmobAdManager::showAppOpenAd);
    held_field("appOpenAd", &AdmobAdManager::appOpenAd);
    t.static_field("instance", &AdmobAdManager::instance);
    held_field("_interstitialAd", &AdmobAdManager::_interstitialAd);
    t.field("isLoadingIntersitialAd", &AdmobAdManager::isLoadingIntersitialAd);
    t.field("currentTimeScale", &AdmobAdManager::currentTimeScale);
    t.field("wentToBackground", &AdmobAdManager::wentToBackground);
    t.field("isLoadingRewardedINtersitialAd", &AdmobAdManager::isLoadingRewardedINtersitialAd);
    t.field("isLoadedRewardedIntersitialAd", &AdmobAdManager::isLoadedRewardedIntersitialAd);
    t.field("retryAttemptRewarded", &AdmobAdManager::retryAttemptRewarded);

    // LoadNextScene, DelayInAppOpen and LoadRewardedInterstitialAd are also passed as strings to
    // schedule() and cancel() below. The compiler does not tie those strings to the methods, so a
    // rename has to change both places.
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
    if (!instance) instance = this;
    // LoadNextScene() replaces the scene soon after start-up, while the held ads, banner views and
    // pending callbacks belong to this object, so it has to outlive that change.
    engine::keep_across_loads(&game_object());
    InitAds();
}

void AdmobAdManager::update() {
    const bool online = engine::Platform::current().internet_reachable();
    // True only in the update where the connection goes from absent to present, so waiting banners
    // are asked for once per reconnection. It must be computed before was_online_ is overwritten.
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

void AdmobAdManager::onInitializationComp() {
    CreateBannerView();
    LoadInterstitialAd();
    LoadAppOpenAd();
    LoadRewardedInterstitialAd();
    LoadRewardedAd();
    // Timed from the end of initialization, not from the answers to the requests above, so a slow
    // or failed ad does not hold up the next scene.
    schedule("LoadNextScene", kNextSceneDelay);
}

void AdmobAdManager::LoadNextScene() {
    if (nextSceneName.empty()) {
        Log::error("AdmobAdManager: nextSceneName is empty, so no scene follows the start-up");
        return;
    }
    engine::World::current().scenes().load_scene(nextSceneName);
}

// Writes into the caller's own field, so the replacement lasts: a configured id overwritten while
// ShowTestAds is on does not come back when the flag is turned off.
void AdmobAdManager::apply_test_id(std::string& id, const char* test_id) const {
    if (id.empty() || ShowTestAds) id = test_id;
}

// ---- the shared pause around a full-screen ad ----

FullScreenShows::Id AdmobAdManager::begin_show() {
    // A show that starts during another would save that one's freeze.
    if (!shows_.in_progress()) currentTimeScale = engine::Time::time_scale();
    // The in_progress() test comes before this show is registered. With a game running at scale 1,
    // the first show saves 1 and sets 0; a second one starting meanwhile leaves the saved 1 alone
    // instead of storing 0.
    const FullScreenShows::Id show = shows_.begin();
    // Without the panel the clock is not stopped here, but the show is still counted and ends
    // through the same events.
    if (showLoadingAdsPanel) {
        engine::Time::set_time_scale(0);
        engine::set_active(loadingAdPanel, true);
    }
    return show;
}

// Several steps of one event may call this; repeating it only writes the same saved value. While a
// show is in progress it does nothing, so a show has to be ended first for its own restore to take
// effect.
void AdmobAdManager::restore_time_scale() {
    if (!shows_.in_progress()) engine::Time::set_time_scale(currentTimeScale);
}

// Goes by response id, so it holds only for an ad that present_or_miss() has attached to a show.
// No ad counts as not in a show.
bool AdmobAdManager::in_show(const adnet::FullScreenAd* ad) const {
    return ad && shows_.showing(response_id(*ad));
}

void AdmobAdManager::adClosed() {
    restore_time_scale();
    // While another show is in progress the game stays frozen behind its panel.
    if (!shows_.in_progress()) engine::set_active(loadingAdPanel, false);
    // If this stayed set, the trip to the background caused by the ad itself would make
    // DelayInAppOpen() put an app-open ad on top of the return.
    wentToBackground = false;
}

// ---- the four full-screen formats ----

// What one event of an ad does. Its steps run in the order of Step, then
// its log lines, then the reload, whatever the format.
struct AdmobAdManager::Event {
    // The bits combine with |. Their values order nothing by themselves: the order comes from the
    // sequence of tests in happen(), so a new step needs a bit here and a test at the matching
    // place there.
    enum Step : uint32_t {
        // The show this ad is on screen for ends (each show ends once).
        EndsShow = 1u << 0,
        ClearsPending = 1u << 1,
        ClearsReady = 1u << 2,
        // The game's own ad made this trip to the background.
        ClearsBackground = 1u << 3,
        // Puts the clock back but leaves the loading panel as it is, unlike Closes, which does
        // both.
        RestoresTime = 1u << 4,
        Closes = 1u << 5,            // adClosed
        Rewards = 1u << 6,           // gotReward
        RewardPanel = 1u << 7,       // rewardGarented
        FailPanel = 1u << 8,         // failToLoadAd
        CoversScreen = 1u << 9,      // blackScreen on
        CoversBanners = 1u << 10,    // hideBannerAdsForAppOpen
        RestoresBanners = 1u << 11,  // showBannersForAppOpenAd
        UncoversScreen = 1u << 12,   // blackScreen off
        // Counts the miss and asks again a second of game time later.
        RetriesLater = 1u << 13,
        // Runs after every other step, because load() returns early while the ad is still in a
        // show or its marks still say that one is waiting.
        Reloads = 1u << 14,
    };

    uint32_t steps = 0;
    full_screen_formats::LogLine line = {};
    // A second line for the same event; the interstitial's failure to open uses it.
    full_screen_formats::LogLine also = {};
};

// What differs between the formats.
struct AdmobAdManager::FormatRow {
    using Flag = bool AdmobAdManager::*;
    using Held = std::shared_ptr<adnet::FullScreenAd> AdmobAdManager::*;
    using Line = full_screen_formats::LogLine;
    // Who may ask for the format: stopShowingAds switches it off unless it
    // ignores that, and its own flag (if any) must be set.
    struct Gate {
        // With {false, &M::wantToShowRewardedInterstitialAd}, stopShowingAds is ignored and only
        // the named flag decides. The default {} has no flag of its own and is closed by
        // stopShowingAds alone.
        bool obeys_stop = true;
        Flag wanted = nullptr;
    };

    Format format;
    // A pointer to member, like the flags and the held ad, so one static table can serve the
    // manager without holding a reference to any object.
    std::string AdmobAdManager::*id;
    const char* test_id;
    Held held;
    const full_screen_formats::Calls* calls;
    // A request is on its way; a loaded ad waits (nullptr: the format keeps no
    // such mark). The interstitial's one flag marks both.
    Flag pending = nullptr;
    // When this is the same member as pending, whichever mark is written last wins, so load() and
    // loaded() have to clear one before they set the other.
    Flag ready = nullptr;
    Gate load_gate = {};
    Gate show_gate = {};
    // The one keyword its request carries, or nullptr for a plain request.
    const char* keyword = nullptr;
    // Shown behind the shared pause (begin_show, the loading panel), or at once.
    bool pauses = true;
    Line loading = {}, loaded = {}, load_failed = {};
    // Around a show: as the ad goes on screen, when none can be shown, at its reward.
    Event before_show = {}, missed = {}, rewarded = {};
    // The ad's own events.
    Event opened = {}, closed = {}, failed_to_open = {}, impression = {}, clicked = {}, paid = {};
};

// The table has static storage, so references to its rows and events stay valid for the whole run.
// The callbacks built in load() and on_event() rely on that when they capture them by reference.
const AdmobAdManager::FormatRow& AdmobAdManager::row(Format format) {
    using enum Event::Step;
    using full_screen_formats::kCalls;
    using full_screen_formats::with_detail;
    using M = AdmobAdManager;
    constexpr engine::LogLevel kError = engine::LogLevel::Error;
    // clang-format off
    static constexpr std::array<FormatRow, 4> kRows = {{
        {.format = Format::Interstitial, .id = &M::interstitialAdID,
         .test_id = kTestInterstitialId, .held = &M::_interstitialAd,
         .calls = &kCalls<adnet::InterstitialAd>,
         .pending = &M::isLoadingIntersitialAd, .ready = &M::isLoadingIntersitialAd,
         .loading = {"loading intersitial ad"},
         .loaded = with_detail("Interstitial ad loaded with response : "),
         .load_failed = with_detail("interstitial ad failed to load an ad with error : "),
         .missed = {Closes | Reloads},
         .opened = {ClearsPending | ClearsBackground, {"Intersitial ad opened"}},
         .closed = {EndsShow | ClearsPending | Closes | Reloads, {"intersitial ad closed"}},
         .failed_to_open = {EndsShow | ClearsPending | Closes | Reloads, {"fail To load"},
                            {"intersitial ad fail to load"}}},
        {.format = Format::AppOpen, .id = &M::appOpenAdID,
         .test_id = kTestAppOpenId, .held = &M::appOpenAd,
         .calls = &kCalls<adnet::AppOpenAd>,
         .pauses = false,
         .before_show = {CoversScreen},
         .missed = {Reloads, {"App open ad is not ready yet."}},
         .opened = {CoversBanners, {"App open ad full screen content opened."}},
         .closed = {ClearsBackground | RestoresBanners | Reloads,
                    {"App open ad full screen content closed."}},
         .failed_to_open = {UncoversScreen | Reloads, with_detail(
             "App open ad failed to open full screen content with error : ")}},
        {.format = Format::RewardedInterstitial, .id = &M::RewardeInterstitialAdID,
         .test_id = kTestRewardedInterstitialId, .held = &M::_rewardedInterstitialAd,
         .calls = &kCalls<adnet::RewardedInterstitialAd>,
         .pending = &M::isLoadingRewardedINtersitialAd,
         .ready = &M::isLoadedRewardedIntersitialAd,
         .load_gate = {false, &M::wantToShowRewardedInterstitialAd},
         .keyword = kRewardedInterstitialKeyword,
         .loading = {"Loading the rewarded interstitial ad."},
         .loaded = with_detail("Rewarded interstitial ad loaded with response : "),
         .load_failed = with_detail(
             "rewarded interstitial ad failed to load an ad with error : ", kError),
         .missed = {Closes | FailPanel | RetriesLater},
         .rewarded = {EndsShow | ClearsReady | Rewards | RewardPanel,
                      with_detail("Rewarded interstitial ad rewarded the user. ")},
         .opened = {ClearsBackground, {"Rewarded interstitial ad full screen content opened."}},
         .closed = {EndsShow | ClearsReady | Closes | RewardPanel,
                    {"Rewarded interstitial ad full screen content closed."}},
         .failed_to_open = {EndsShow | ClearsPending | Closes | FailPanel, with_detail(
             "Rewarded interstitial ad failed to open full screen content with error : ",
             kError)},
         .impression = {EndsShow | ClearsBackground | RestoresTime,
                        {"Rewarded interstitial ad recorded an impression."}},
         .clicked = {0, {"Rewarded interstitial ad was clicked."}},
         .paid = {ClearsBackground, with_detail("Rewarded interstitial ad paid ")}},
        {.format = Format::Rewarded, .id = &M::rewardedVideoID,
         .test_id = kTestRewardedId, .held = &M::_rewardedAd,
         .calls = &kCalls<adnet::RewardedAd>,
         .load_gate = {true, &M::wantToShowVideoAd},
         .show_gate = {true, &M::wantToShowVideoAd},
         .loading = {"Loading the rewarded ad."},
         .loaded = with_detail("Rewarded ad loaded with response : "),
         .load_failed = with_detail("Rewarded ad failed to load an ad with error : ", kError),
         .missed = {Closes | FailPanel},
         .rewarded = {EndsShow | Rewards | RewardPanel,
                      with_detail("Rewarded ad rewarded the user. ")},
         .opened = {0, {"Rewarded ad full screen content opened."}},
         .closed = {EndsShow | Closes | Reloads, {"Rewarded ad full screen content closed."}},
         .failed_to_open = {EndsShow | Closes | FailPanel | Reloads, with_detail(
             "Rewarded ad failed to open full screen content with error : ", kError)},
         .impression = {0, {"Rewarded ad recorded an impression."}},
         .clicked = {0, {"Rewarded ad was clicked."}},
         .paid = {0, with_detail("Rewarded ad paid ")}},
    }};
    // clang-format on
    static_assert(
        [] {
            // The lookup below uses the enum value as the index. A row moved, or an enumerator
            // inserted without its row in the same place, stops the build here instead of
            // returning another format's row.
            for (size_t i = 0; i < kRows.size(); ++i)
                if (static_cast<size_t>(kRows[i].format) != i) return false;
            return true;
        }(),
        "row i of the table is format i");
    return kRows[static_cast<size_t>(format)];
}

// A null flag is a format without that mark, so the shared code can call this for every row.
void AdmobAdManager::mark(bool AdmobAdManager::*flag, bool value) {
    if (flag) this->*flag = value;
}

bool AdmobAdManager::marked(bool AdmobAdManager::*flag) const {
    return flag && this->*flag;
}

// Load and show have separate gates. The stop flag is tested first, then the format's own flag; a
// null flag means there is nothing more to ask.
bool AdmobAdManager::allows(const FormatRow& r, bool for_show) const {
    const FormatRow::Gate& gate = for_show ? r.show_gate : r.load_gate;
    if (gate.obeys_stop && stopShowingAds) return false;
    return !gate.wanted || this->*gate.wanted;
}

// True when a new request would be wasted: one is on its way, or a showable ad is already held.
// The !held test matters for the interstitial, whose single flag means both: with an expired ad
// held the flag is still true, and only !held lets the next request through. For rows without
// marks this is always false.
bool AdmobAdManager::waits(const FormatRow& r) const {
    const std::shared_ptr<adnet::FullScreenAd>& held = this->*r.held;
    // A held ad that has expired meanwhile must not block every later request.
    return (marked(r.pending) && !held) || (marked(r.ready) && held && held->can_show_ad());
}

bool AdmobAdManager::ready_to_show(Format format) const {
    const std::shared_ptr<adnet::FullScreenAd>& held = this->*row(format).held;
    return held && held->can_show_ad();
}

void AdmobAdManager::load(Format format) {
    const FormatRow& r = row(format);
    if (!allows(r, false)) return;
    std::string& id = this->*r.id;
    // Fills the id before any request uses it. This happens even when the next check returns
    // early.
    apply_test_id(id, r.test_id);
    std::shared_ptr<adnet::FullScreenAd>& held = this->*r.held;
    // The ad on screen asks for the next one when it closes.
    if (in_show(held.get()) || waits(r)) return;
    // Cleared before pending is set below. For the interstitial both are one flag, and the reverse
    // order would leave it false while a request is on its way.
    mark(r.ready, false);
    if (held) {
        // The ad is told to let go of its resources before the last reference held here is
        // dropped. This point is reached only when the ad is not in a show and not worth keeping,
        // for instance because it has expired.
        held->destroy();
        held.reset();
    }
    // Set before the request goes out, so that another load() in the meantime returns at waits()
    // instead of asking twice.
    mark(r.pending, true);
    write_line(r.loading, "");
    adnet::AdRequest request;
    if (r.keyword) request.keywords.emplace_back(r.keyword);
    // The callback receives the manager as an argument rather than capturing this, and captures
    // only the static row.
    r.calls->request(
        id, request,
        engine::on_main_thread(self(), [&r](AdmobAdManager& m, const auto& ad, const auto& error) {
            m.loaded(r, ad, error);
        }));
}

void AdmobAdManager::loaded(const FormatRow& r, const std::shared_ptr<adnet::FullScreenAd>& ad,
                            const std::optional<adnet::AdError>& error) {
    // An answer with no error but no ad counts as a failure too. Both marks are cleared so that a
    // later load() is not held back; no retry is started here.
    if (error || !ad) {
        write_line(r.load_failed, error_text(error));
        mark(r.pending, false);
        mark(r.ready, false);
        return;
    }
    write_line(r.loaded, ad->response_info().to_string());
    // Pending goes first, then ready. For the interstitial's shared flag this ends at true,
    // meaning an ad is waiting; swapped, it would end at false and the next load() would throw the
    // fresh ad away.
    mark(r.pending, false);
    mark(r.ready, true);
    this->*r.held = ad;
    attach_handlers(r, ad);
}

// Builds the handler for one event. The generic lambda takes whatever the event carries, or
// nothing, and detail_text() turns it into the log detail. The response id is kept by value, since
// the held ad may have been replaced when the event arrives. As the return type is deduced, this
// definition has to stand before its users.
auto AdmobAdManager::on_event(const FormatRow& r, const Event& event, std::string response_id) {
    return engine::on_main_thread(self(), [&r, &event, id = std::move(response_id)](
                                              AdmobAdManager& m, const auto&... detail) {
        m.happen(r, event, id, detail_text(detail...));
    });
}

// Hooks up every event, also those a row leaves empty; happen() then runs no steps and writes no
// line. All handlers carry this ad's id, so a late event of an earlier ad cannot end the show of a
// newer one.
void AdmobAdManager::attach_handlers(const FormatRow& r,
                                     const std::shared_ptr<adnet::FullScreenAd>& ad) {
    const std::string id = response_id(*ad);
    ad->on_opened(on_event(r, r.opened, id));
    ad->on_closed(on_event(r, r.closed, id));
    ad->on_failed_to_open(on_event(r, r.failed_to_open, id));
    ad->on_impression(on_event(r, r.impression, id));
    ad->on_clicked(on_event(r, r.clicked, id));
    ad->on_paid(on_event(r, r.paid, id));
}

void AdmobAdManager::happen(const FormatRow& r, const Event& event, const std::string& response_id,
                            const std::string& detail) {
    using enum Event::Step;
    const uint32_t steps = event.steps;
    // First, because the steps below ask whether a show is in progress. When a rewarded ad closes,
    // its show ends here, adClosed() then finds none left, restores the clock and hides the panel,
    // and the reload comes last.
    if (steps & EndsShow) shows_.end_of(response_id);
    if (steps & ClearsPending) mark(r.pending, false);
    if (steps & ClearsReady) mark(r.ready, false);
    // Keeps the return from the game's own ad from counting as a return from the background.
    if (steps & ClearsBackground) wentToBackground = false;
    if (steps & RestoresTime) restore_time_scale();
    if (steps & Closes) adClosed();
    if (steps & Rewards) gotReward();
    if (steps & RewardPanel) rewardGarented();
    if (steps & FailPanel) failToLoadAd();
    if (steps & CoversScreen) engine::set_active(blackScreen, true);
    if (steps & CoversBanners) hideBannerAdsForAppOpen();
    if (steps & RestoresBanners) showBannersForAppOpenAd();
    if (steps & UncoversScreen) engine::set_active(blackScreen, false);
    if (steps & RetriesLater) {
        // The count does not lengthen the wait: each miss schedules the next request after the
        // same fixed delay.
        ++retryAttemptRewarded;
        schedule("LoadRewardedInterstitialAd", kRewardedInterstitialRetryDelay);
    }
    write_line(event.line, detail);
    write_line(event.also, detail);
    if (steps & Reloads) load(r.format);
}

// Checks only the gate. Whether an ad is ready is asked in present_or_miss(), after any pause, so
// a format without an ad still runs through its missed event.
void AdmobAdManager::show(Format format) {
    const FormatRow& r = row(format);
    if (!allows(r, true)) return;
    if (r.pauses)
        engine::start_routine(this, show_after_pause(format));
    else
        present_or_miss(r, std::nullopt);
}

// The format is passed by value, so the coroutine owns its copy across the wait.
engine::Routine AdmobAdManager::show_after_pause(Format format) {
    const FullScreenShows::Id show = begin_show();
    // Waits in real time because begin_show() has set the time scale to 0; a wait in game time
    // would not finish.
    if (showLoadingAdsPanel) co_await engine::wait_realtime(kLoadingPanelSeconds);
    // Readiness is judged only now: during the wait an ad may have arrived or expired.
    present_or_miss(row(format), show);
}

// show is empty for a format that does not pause; it then takes no part in the shared freeze.
void AdmobAdManager::present_or_miss(const FormatRow& r, std::optional<FullScreenShows::Id> show) {
    if (!ready_to_show(r.format)) {
        // No ad means no response id to end the show by, so it is ended by its own id. This comes
        // before the missed steps, whose Closes could not restore the clock while the show still
        // counted.
        if (show) shows_.end(*show);
        happen(r, r.missed, "", "");
        return;
    }
    // A copy, not a reference: an event that reloads the format resets the member, and the ad has
    // to stay alive through the call that presents it.
    const std::shared_ptr<adnet::FullScreenAd> held = this->*r.held;
    const std::string id = response_id(*held);
    // Frozen behind the panel until the ad's own events end the show.
    if (show) shows_.attach(*show, id);
    // Runs ahead of present() so that the black screen is already up when the app-open ad appears.
    happen(r, r.before_show, id, "");
    // The reward callback carries the same id as the other handlers, so a reward can end the show
    // and the close that follows finds it already ended.
    r.calls->present(*held, on_event(r, r.rewarded, id));
}

// ---- app open ----

void AdmobAdManager::on_application_pause(bool paused) {
    if (stopShowingAds || !showAppOpenAd) return;
    if (paused) {
        // Leaving only sets the mark. An ad event may still clear it before the delayed check
        // runs, and then no app-open ad follows the return.
        wentToBackground = true;
        return;
    }
    // A second return before the check replaces it.
    cancel("DelayInAppOpen");
    schedule("DelayInAppOpen", kAppOpenCheckDelay);
}

void AdmobAdManager::DelayInAppOpen() {
    if (wentToBackground) showAdmobAppOpenAd();
}

// ---- indexed banners ----

void AdmobAdManager::CreateBannerView() {
    if (stopShowingAds) return;
    const int32_t count = static_cast<int32_t>(banner.size());
    for (int32_t i = 0; i < count; ++i) {
        Log::info(std::to_string(i) + " + " + std::to_string(count));
        Log::info("Creating Banner With Index" + std::to_string(i));
        // Grows the list one slot at a time as needed: at i = 2 with two views it becomes three
        // long, the new slot null until the next calls fill it.
        if (_bannerView.size() < static_cast<size_t>(i) + 1) _bannerView.resize(i + 1);
        apply_test_id(banner[i].BannerId, kTestBannerId);
        CreateBannerViewCustom(i);
        // The handlers go on after the view exists and before its first request, so that the
        // answer to that request is not missed.
        ListenToAdEvents(_bannerView[i], i);
        LoadBannerAd(i);
    }
}

// With two banners, index -1 logs an error and index 2 is turned down silently. This checks the
// records only; _bannerView can be shorter, which is why callers go on to indexed_view().
bool AdmobAdManager::is_banner_index(int32_t index, const char* operation) const {
    if (index < 0) {
        Log::error(std::string("AdmobAdManager.") + operation + ": no banner has the index " +
                   std::to_string(index));
        return false;
    }
    // At or past the end: ignored, as designers may ask for banners a scene does not have.
    return static_cast<size_t>(index) < banner.size();
}

// Returns a borrowed pointer that the list still owns, or nullptr when the index is out of range
// or no view has been made yet. Creating the banner again invalidates it.
adnet::BannerView* AdmobAdManager::indexed_view(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= _bannerView.size()) return nullptr;
    return _bannerView[index].get();
}

void AdmobAdManager::CreateBannerViewCustom(int32_t index) {
    if (stopShowingAds || !is_banner_index(index, "CreateBannerViewCustom")) return;
    if (_bannerView.size() <= static_cast<size_t>(index)) _bannerView.resize(index + 1);
    // The old view is destroyed before its slot is overwritten, as dropping the pointer alone
    // would leave that to whoever else holds it.
    if (_bannerView[index]) _bannerView[index]->destroy();
    bannerView& record = banner[index];
    _bannerView[index] =
        adnet::BannerView::create(record.BannerId, record._AdSize(), record.BannerPosition);
}

void AdmobAdManager::LoadBannerAd(int32_t index) {
    if (stopShowingAds || !is_banner_index(index, "LoadBannerAd")) return;
    if (!indexed_view(index)) CreateBannerViewCustom(index);
    // Looked up again because the creation above may have filled the slot.
    if (adnet::BannerView* view = indexed_view(index)) view->load_ad(adnet::AdRequest{});
}

void AdmobAdManager::ListenToAdEvents(const std::shared_ptr<adnet::BannerView>& view,
                                      int32_t index) {
    if (!view) return;
    view->on_impression(engine::on_main_thread(
        self(), [](AdmobAdManager&) { Log::info("banner recorded impression"); }));
    // Captures the index rather than the record or the view, since both lists can be resized or
    // refilled before the answer comes. For the same reason the index is checked again on arrival.
    view->on_loaded(engine::on_main_thread(self(), [index](AdmobAdManager& m) {
        if (!m.is_banner_index(index, "banner loaded")) return;
        // A success clears any planned retry and puts the delay back to its starting value.
        m.banner_retry(index) = BannerRetry{};
        bannerView& record = m.banner[index];
        record.bannerLoaded = true;
        if (record.isAlwaysShowingAd) {
            record.isAlreadyShowing = true;
        } else if (!record.isAlreadyShowing) {
            // A banner nobody has asked to see is hidden once loaded and waits for showBannerAd().
            // One that was already showing stays visible through a reload.
            if (adnet::BannerView* v = m.indexed_view(index)) v->hide();
        }
        Log::info("Banner ad loaded: " + std::to_string(index));
    }));
    view->on_load_failed(
        engine::on_main_thread(self(), [index](AdmobAdManager& m, const adnet::AdError& error) {
            if (!m.is_banner_index(index, "banner failed")) return;
            if (!engine::Platform::current().internet_reachable()) {
                // While offline no timer is started and the delay does not grow; the banner is
                // asked for when update() sees the connection return.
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

// Grows the list on demand. The reference is only good until a call with a higher index resizes
// the vector, so use it at once.
AdmobAdManager::BannerRetry& AdmobAdManager::banner_retry(int32_t index) {
    if (banner_retries_.size() <= static_cast<size_t>(index)) banner_retries_.resize(index + 1);
    return banner_retries_[index];
}

// A delay of 4 sets the retry 4 seconds ahead and leaves 8 for the next failure, up to the longest
// delay. Unscaled time keeps it counting while an ad has the game frozen.
void AdmobAdManager::retry_banner_later(int32_t index) {
    BannerRetry& retry = banner_retry(index);
    retry.due = engine::Time::unscaled_time() + retry.delay;
    retry.delay = std::min(retry.delay * 2, kBannerRetryLongestDelay);
}

void AdmobAdManager::retry_failed_banners(bool back_online) {
    const double now = engine::Time::unscaled_time();
    for (size_t i = 0; i < banner_retries_.size(); ++i) {
        BannerRetry& retry = banner_retries_[i];
        // The epsilon lets a retry due at 10 run when rounding puts the clock a hair below 10.
        const bool due = retry.due && now + engine::kTimeEpsilon >= *retry.due;
        const bool waiting = retry.due || retry.waiting_for_internet;
        // A retry runs when its time has come, or early when the connection has just returned and
        // the banner was waiting for either reason.
        if (!due && !(back_online && waiting)) continue;
        // Both marks are cleared before the request, or the next update would send it again; a new
        // failure sets them anew. The delay is kept, so the waits go on growing until a load
        // succeeds.
        retry.due.reset();
        retry.waiting_for_internet = false;
        LoadBannerAd(static_cast<int32_t>(i));
    }
}

// Shows only a banner that is created and loaded. Otherwise one call does just the next missing
// step, creating the view or requesting the ad, and the caller has to ask again.
void AdmobAdManager::showBannerAd(int32_t index) {
    if (stopShowingAds || !is_banner_index(index, "showBannerAd")) return;
    adnet::BannerView* view = indexed_view(index);
    if (!view) {
        CreateBannerViewCustom(index);
        return;
    }
    bannerView& record = banner[index];
    if (record.isAlreadyShowing) return;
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
    // Also keeps the banner hidden after an app-open ad, since only banners marked as showing are
    // brought back.
    banner[index].isAlreadyShowing = false;
    view->hide();
    Log::info("Banner Hidden: " + std::to_string(index));
}

void AdmobAdManager::hideBannerAdsForAppOpen() {
    step_aside_for_app_open(true);
}

void AdmobAdManager::showBannersForAppOpenAd() {
    step_aside_for_app_open(false);
}

// Leaves isAlreadyShowing alone, so the marks remember which banners to bring back. With no
// BannerAds it logs an error and still handles the black screen and the indexed banners.
void AdmobAdManager::step_aside_for_app_open(bool covered) {
    if (BannerAds* placements = BannerAds::instance.get()) {
        if (covered)
            placements->HideBannersForAppOpenAd();
        else
            placements->ShowBannersForAppOpenAd();
    } else {
        Log::error(std::string("AdmobAdManager: there is no BannerAds to ") +
                   (covered ? "hide for" : "restore after") + " the app-open ad");
    }
    // This also takes down the black screen raised before an app-open ad, which is why that row's
    // closed event has no UncoversScreen step, while its failure to open, which never covered the
    // banners, has one.
    engine::set_active(blackScreen, covered);
    // Bounded by both lists, as they can differ in length.
    for (size_t i = 0; i < _bannerView.size() && i < banner.size(); ++i) {
        if (!banner[i].isAlreadyShowing || !_bannerView[i]) continue;
        if (covered)
            _bannerView[i]->hide();
        else
            _bannerView[i]->show();
    }
}

// ---- rewards ----

void AdmobAdManager::Show_RewardedVideoAd_RewardedIntersitialAd() {
    // The rewarded ad is preferred and the rewarded interstitial is the fallback. With neither
    // ready nothing happens: no pause begins and no failure panel appears.
    if (ready_to_show(Format::Rewarded))
        ShowRewardedVideoAd();
    else if (ready_to_show(Format::RewardedInterstitial))
        ShowRewardedInterstitialAd();
}

// Writes a log line only; no balance or reward state changes here.
void AdmobAdManager::gotReward() {
    Log::info("Rewarding User");
}

void AdmobAdManager::rewardGarented() {
    show_reward_outcome(true);
}

void AdmobAdManager::failToLoadAd() {
    show_reward_outcome(false);
}

// Sets both panels on each call, so the outcome of an earlier show cannot stay up beside the new
// one.
void AdmobAdManager::show_reward_outcome(bool rewarded) {
    restore_time_scale();
    engine::set_active(rewardGarentedPanel, rewarded);
    engine::set_active(failToLoadAdPanel, !rewarded);
}
