/*
 * Shows and hides banner ads at fixed screen placements, driven by one table that gives each
 * placement its size, position, operation name and hide group. The same table index picks the row
 * in kPlacements and the live state in placements_. Showing a placement that isn't loaded creates
 * a new view with the next ad unit id and sends a request; the answer returns on the main thread
 * and sets that placement's loaded and showing flags. Later shows reuse the loaded view. Hiding
 * goes by screen position, so one call covers every size placed there, while the app-open pair
 * hides and restores views without touching the flags.
 */
#include "game/ads/BannerAds.h"

#include <array>
#include <string>

#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "packages/adnet/ad_error.h"

// The table and its helpers are named: the game's sources may be built as one unit.
namespace banner_table {

using adnet::AdPosition;
using Placement = BannerAds::Placement;
using HideGroup = BannerAds::HideGroup;

// Rows store a kind, and ad_size turns it into the network's size only when a view is created.
enum class SizeKind { Standard, MediumRectangle, FullWidthAdaptive, CustomWidthAdaptive };

// The width of the custom-width adaptive placements, in dp.
constexpr int kCustomAdaptiveWidth = 500;

// One row supplies both the reflected names and the behaviour of a placement, so a new placement
// needs a row here at the index of its enum value.
struct PlacementRow {
    Placement placement;
    // Base of three reflected names: "bannerViewTop" also yields "bannerViewTopLoaded" and
    // "bannerViewTopShowing".
    const char* view;
    SizeKind size;
    AdPosition position;
    // nullptr: no operation shows this placement.
    const char* show_op;
    // Shared by placements of different sizes: Top covers the standard, rectangle, full-width and
    // custom-width banners at the top, so hiding that group hides all four.
    HideGroup group;
};

// clang-format off
constexpr std::array<PlacementRow, BannerAds::kPlacementCount> kPlacements = {{
    {Placement::Top, "bannerViewTop", SizeKind::Standard, AdPosition::Top,
     "showAdMobBannerTop", HideGroup::Top},
    {Placement::Bottom, "bannerViewBottom", SizeKind::Standard, AdPosition::Bottom,
     "showAdMobBannerBottom", HideGroup::Bottom},
    {Placement::TopLeft, "bannerViewTopLeft", SizeKind::Standard, AdPosition::TopLeft,
     "showAdMobBannerTopLeft", HideGroup::TopLeft},
    {Placement::TopRight, "bannerViewTopRight", SizeKind::Standard, AdPosition::TopRight,
     "showAdMobBannerTopRight", HideGroup::TopRight},
    {Placement::BottomLeft, "bannerViewBottomLeft", SizeKind::Standard, AdPosition::BottomLeft,
     "showAdMobBannerBottomLeft", HideGroup::BottomLeft},
    {Placement::BottomRight, "bannerViewBottomRight", SizeKind::Standard, AdPosition::BottomRight,
     "showAdMobBannerBottomRight", HideGroup::BottomRight},
    {Placement::Center, "bannerViewCenter", SizeKind::Standard, AdPosition::Center,
     "showAdMobBannerCenter", HideGroup::Centre},
    {Placement::RectangleTop, "bannerViewRectangleTop", SizeKind::MediumRectangle,
     AdPosition::Top, "showAdMobRectangleBannerTop", HideGroup::Top},
    {Placement::RectangleBottom, "bannerViewRectangleBottom", SizeKind::MediumRectangle,
     AdPosition::Bottom, "showAdMobRectangleBannerBottom", HideGroup::Bottom},
    {Placement::RectangleTopLeft, "bannerViewRectangleTopLeft", SizeKind::MediumRectangle,
     AdPosition::TopLeft, "showAdMobRectangleBannerTopLeft", HideGroup::TopLeft},
    {Placement::RectangleTopRight, "bannerViewRectangleTopRight", SizeKind::MediumRectangle,
     AdPosition::TopRight, "showAdMobRectangleBannerTopRight", HideGroup::TopRight},
    {Placement::RectangleBottomLeft, "bannerViewRectangleBottomLeft", SizeKind::MediumRectangle,
     AdPosition::BottomLeft, "showAdMobRectangleBannerBottomLeft", HideGroup::BottomLeft},
    {Placement::RectangleBottomRight, "bannerViewRectangleBottomRight", SizeKind::MediumRectangle,
     AdPosition::BottomRight, "showAdMobRectangleBannerBottomRight", HideGroup::BottomRight},
    {Placement::RectangleCenter, "bannerViewRectangleCenter", SizeKind::MediumRectangle,
     AdPosition::Center, "showAdMobRectangleBannerCenter", HideGroup::Centre},
    {Placement::FullAdaptiveCentre, "bannerViewFullAdaptiveCentre", SizeKind::FullWidthAdaptive,
     AdPosition::Center, "showAdmobAdpativeBannerCenter", HideGroup::Centre},
    {Placement::FullAdaptiveTop, "bannerViewFullAdaptiveTop", SizeKind::FullWidthAdaptive,
     AdPosition::Top, "showAdmobAdpativeBannerTop", HideGroup::Top},
    {Placement::FullAdaptiveBottom, "bannerViewFullAdaptiveBottom", SizeKind::FullWidthAdaptive,
     AdPosition::Bottom, "showAdmobAdpativeBannerBottom", HideGroup::Bottom},
    {Placement::CustomWidthAdaptiveCentre, "bannerViewCustomWidthAdaptiveCentre",
     SizeKind::CustomWidthAdaptive, AdPosition::Center, nullptr, HideGroup::Centre},
    {Placement::CustomWidthAdaptiveTop, "bannerViewCustomWidthAdaptiveTop",
     SizeKind::CustomWidthAdaptive, AdPosition::Top, "showAdmobAdpativeBannerTopCustomWidth",
     HideGroup::Top},
    {Placement::CustomWidthAdaptiveTopLeft, "bannerViewCustomWidthAdaptiveTopLeft",
     SizeKind::CustomWidthAdaptive, AdPosition::TopLeft,
     "showAdmobAdpativeBannerTopLeftCustomWidth", HideGroup::TopLeft},
    {Placement::CustomWidthAdaptiveTopRight, "bannerViewCustomWidthAdaptiveTopRight",
     SizeKind::CustomWidthAdaptive, AdPosition::TopRight,
     "showAdmobAdpativeBannerTopRightCustomWidth", HideGroup::TopRight},
    {Placement::CustomWidthAdaptiveBottom, "bannerViewCustomWidthAdaptiveBottom",
     SizeKind::CustomWidthAdaptive, AdPosition::Bottom, "showAdmobAdpativeBannerBottomCustomWidth",
     HideGroup::Bottom},
    {Placement::CustomWidthAdaptiveBottomLeft, "bannerViewCustomWidthAdaptiveBottomLeft",
     SizeKind::CustomWidthAdaptive, AdPosition::BottomLeft,
     "showAdmobAdpativeBannerBottomLeftCustomWidth", HideGroup::BottomLeft},
    {Placement::CustomWidthAdaptiveBottomRight, "bannerViewCustomWidthAdaptiveBottomRight",
     SizeKind::CustomWidthAdaptive, AdPosition::BottomRight,
     "showAdmobAdpativeBannerBottomRightCustomWidth", HideGroup::BottomRight},
}};
// clang-format on

constexpr bool rows_follow_placements() {
    // Checked at compile time because kPlacements and placements_ are indexed by the same number;
    // a swapped row would show one placement under another's state. A row left out is caught as
    // well: the array's tail is zero-filled, so the last entry would hold placement 0 instead of
    // its own index.
    for (size_t i = 0; i < kPlacements.size(); ++i)
        if (static_cast<size_t>(kPlacements[i].placement) != i) return false;
    return true;
}
static_assert(rows_follow_placements(), "row i of the table is placement i");

// Ties a hide group to the operation that hides it. A group missing from kGroups would have no
// operation and would be skipped by hideAllAdmobBanners.
struct GroupRow {
    HideGroup group;
    const char* hide_op;
};

// In the order hideAllAdmobBanners hides them.
constexpr std::array<GroupRow, 7> kGroups = {{
    {HideGroup::Top, "hideAdmobTopBanner"},
    {HideGroup::Bottom, "hideAdmobBottomBanner"},
    {HideGroup::BottomLeft, "hideAdmobBottomLeftBanner"},
    {HideGroup::BottomRight, "hideAdmobBottomRightBanner"},
    {HideGroup::Centre, "hideAdmobCenterBanner"},
    {HideGroup::TopLeft, "hideAdmobTopLeftBanner"},
    {HideGroup::TopRight, "hideAdmobTopRightBanner"},
}};

// Both adaptive kinds use the same anchored size and differ only in the width they pass.
adnet::AdSize ad_size(SizeKind kind) {
    switch (kind) {
        case SizeKind::Standard:
            return adnet::AdSize::banner();
        case SizeKind::MediumRectangle:
            return adnet::AdSize::medium_rectangle();
        case SizeKind::FullWidthAdaptive:
            return adnet::AdSize::anchored_adaptive(adnet::AdSize::kFullWidth);
        case SizeKind::CustomWidthAdaptive:
            return adnet::AdSize::anchored_adaptive(kCustomAdaptiveWidth);
    }
    // Reached only by a value outside the enum; the switch has no default, so compilers can warn
    // when a new kind isn't handled.
    return adnet::AdSize::banner();
}

}  // namespace banner_table

void BannerAds::describe(engine::TypeInfo<BannerAds>& t) {
    t.static_field("instance", &BannerAds::instance);
    // A banner view is no reflected kind: the console sees the ad unit id it holds.
    for (size_t i = 0; i < kPlacementCount; ++i)
        t.read_only<std::string>(banner_table::kPlacements[i].view,
                                 [i](const BannerAds& b) { return b.view_ad_unit_id(i); });
    // The setters change only the flag, not the view. Setting loaded to false makes the next show
    // replace the view; setting it to true on a placement without a view makes that show do
    // nothing. The index is captured by value because the lambdas outlive the loop.
    for (size_t i = 0; i < kPlacementCount; ++i)
        t.property<bool>(
            std::string(banner_table::kPlacements[i].view) + "Loaded",
            [i](const BannerAds& b) { return b.placements_[i].loaded; },
            [i](BannerAds& b, bool on) { b.placements_[i].loaded = on; });
    for (size_t i = 0; i < kPlacementCount; ++i)
        t.property<bool>(
            std::string(banner_table::kPlacements[i].view) + "Showing",
            [i](const BannerAds& b) { return b.placements_[i].showing; },
            [i](BannerAds& b, bool on) { b.placements_[i].showing = on; });
    t.field("showAppOpenAd", &BannerAds::showAppOpenAd);
    t.field("StopShowingAdsOnLowEndDevices", &BannerAds::StopShowingAdsOnLowEndDevices);
    t.field("ShowTestAds", &BannerAds::ShowTestAds);
    t.field("minRamSize", &BannerAds::minRamSize);
    t.field("admobBannerIds", &BannerAds::admobBannerIds);
    t.field("isAdAlreadyShowing", &BannerAds::isAdAlreadyShowing);
    t.field("deviceRam", &BannerAds::deviceRam);
    t.field("bannerInc", &BannerAds::bannerInc);

    // A row without show_op gets no show operation but keeps its reflected state and still belongs
    // to its hide group, as CustomWidthAdaptiveCentre does.
    for (const banner_table::PlacementRow& row : banner_table::kPlacements)
        if (row.show_op)
            t.op_fn(row.show_op,
                    [placement = row.placement](BannerAds& b) { b.show_placement(placement); });
    for (const banner_table::GroupRow& row : banner_table::kGroups)
        t.op_fn(row.hide_op, [group = row.group](BannerAds& b) { b.hide_group(group); });
    t.op("hideAllAdmobBanners", &BannerAds::hideAllAdmobBanners);
    t.op("HideBannersForAppOpenAd", &BannerAds::HideBannersForAppOpenAd);
    t.op("ShowBannersForAppOpenAd", &BannerAds::ShowBannersForAppOpenAd);
    t.op("checkForAdIds", &BannerAds::checkForAdIds);
    t.op("CreateAdRequest", &BannerAds::CreateAdRequest);
}

// The latest component to wake becomes the instance, and its game object then survives scene
// loads, together with the banner state held here.
void BannerAds::awake() {
    instance = this;
    checkForAdIds();
    engine::keep_across_loads(&game_object());
}

void BannerAds::start() {
    // Overwrites any minRamSize set before start; a different limit has to be written after this
    // point.
    minRamSize = kMinRamSize;
    deviceRam = static_cast<float>(engine::Platform::current().system_memory_mb());
}

// Closed only when the option is on and the device has strictly less memory than the limit: with a
// limit of 2048, 2047 closes it and 2048 leaves it open. It guards showing and the app-open pair,
// but not hide_group, so banners can still be hidden while it is closed.
bool BannerAds::gate_closed() const {
    return StopShowingAdsOnLowEndDevices && deviceRam < static_cast<float>(minRamSize);
}

// Fills only the first entry, and only in a list that has one. An empty list stays empty and later
// blank entries stay blank; next_ad_unit_id falls back to the test id for those.
void BannerAds::checkForAdIds() {
    if (!admobBannerIds.empty() && admobBannerIds.front().empty())
        admobBannerIds.front() = kTestBannerId;
}

adnet::AdRequest BannerAds::CreateAdRequest() {
    return {};
}

void BannerAds::show_placement(Placement placement) {
    // The cast to an unsigned type lets one comparison reject values on both sides of the range,
    // since a negative one becomes very large.
    const auto index = static_cast<size_t>(placement);
    if (index >= kPlacementCount) {
        engine::Log::error("BannerAds: there is no banner placement " + std::to_string(index));
        return;
    }
    if (gate_closed()) return;
    const banner_table::PlacementRow& row = banner_table::kPlacements[index];
    PlacementState& state = placements_[index];
    if (!state.loaded) {
        // Also taken while an earlier request is still unanswered: showing twice before the answer
        // destroys the first view, requests a second and uses up another ad unit id. The new view
        // must be stored here, because changeBannerBools finds the placement by comparing view
        // pointers.
        state.view = showAdmobBanner(state.view, banner_table::ad_size(row.size), row.position);
    } else if (state.view) {
        // Reuses the loaded view without a new request. The null test matters because loaded can
        // be set through reflection on a placement that never had a view.
        state.view->show();
        state.showing = true;
    }
}

std::shared_ptr<adnet::BannerView> BannerAds::showAdmobBanner(
    std::shared_ptr<adnet::BannerView> view, adnet::AdSize size, adnet::AdPosition position) {
    if (gate_closed()) return nullptr;
    // The old view, unloaded or failed, is destroyed before its successor is created, so two views
    // never share a placement.
    if (view) view->destroy();
    auto banner = adnet::BannerView::create(next_ad_unit_id(), size, position);
    // Before the request goes out, so that no answer can come unheard.
    ListenToAdEvents(banner);
    banner->load_ad(CreateAdRequest());
    return banner;
}

// Hands out the ids in turn, moving bannerInc on each time. With three entries, calls from 0
// return entries 0, 1, 2 and then 0 again. With ShowTestAds set, the counter stays where it is.
std::string BannerAds::next_ad_unit_id() {
    if (ShowTestAds) return kTestBannerId;
    const auto count = static_cast<int32_t>(admobBannerIds.size());
    // An index past the end gives the test id once and restarts at 0, without an error. An empty
    // list always ends up here, as 0 >= 0, so it yields the test id on every call. The check must
    // come before the list is indexed.
    if (bannerInc < 0 || bannerInc >= count) {
        if (bannerInc < 0)
            engine::Log::error("BannerAds: bannerInc " + std::to_string(bannerInc) +
                               " is not an entry of admobBannerIds; counting starts again at 0");
        bannerInc = 0;
        return kTestBannerId;
    }
    const std::string& entry = admobBannerIds[static_cast<size_t>(bannerInc)];
    std::string id = entry.empty() ? std::string(kTestBannerId) : entry;
    // Wraps at once, so after a normal call bannerInc is again a valid index.
    if (++bannerInc >= count) bannerInc = 0;
    return id;
}

void BannerAds::ListenToAdEvents(const std::shared_ptr<adnet::BannerView>& view) {
    // Weak: the view keeps its handlers, and a replaced view must not be kept alive by them.
    const std::weak_ptr<adnet::BannerView> weak = view;
    const engine::Ref<BannerAds> self(this);
    // The weak pointer is locked only when the handler runs on the main thread, so a view released
    // in the meantime arrives as null and is ignored.
    view->on_loaded(engine::on_main_thread(
        self, [weak](BannerAds& ads) { ads.changeBannerBools(weak.lock(), true); }));
    view->on_load_failed(
        engine::on_main_thread(self, [weak](BannerAds& ads, const adnet::AdError&) {
            // Clearing loaded is what allows another try: the next show of this placement builds a
            // new view with the next id. Nothing here retries by itself.
            ads.changeBannerBools(weak.lock(), false);
        }));
}

void BannerAds::changeBannerBools(const std::shared_ptr<adnet::BannerView>& view, bool state) {
    // Without this test a null view would equal the empty view of a placement never shown, and
    // that placement would be marked by mistake.
    if (!view) return;
    for (PlacementState& placement : placements_) {
        // An answer from a view that has since been replaced matches no placement and changes
        // nothing.
        if (placement.view != view) continue;
        placement.loaded = state;
        // A placement hidden while its request was on its way stays hidden
        // once loaded, and must not count as on screen.
        placement.showing = state && view->is_visible();
        return;
    }
}

// Gives an empty string until the placement has a view. The index isn't checked, so it must be
// below kPlacementCount.
std::string BannerAds::view_ad_unit_id(size_t index) const {
    const auto& view = placements_[index].view;
    return view ? view->ad_unit_id() : std::string();
}

void BannerAds::hide_group(HideGroup group) {
    for (size_t i = 0; i < kPlacementCount; ++i) {
        if (banner_table::kPlacements[i].group != group) continue;
        PlacementState& state = placements_[i];
        if (state.view) state.view->hide();
        // Clearing showing keeps ShowBannersForAppOpenAd from bringing this banner back. The
        // loaded flag and the view stay, so a later show is immediate.
        state.showing = false;
    }
}

void BannerAds::hideAllAdmobBanners() {
    // Each row of kPlacements uses one of these groups, so together they reach every placement.
    for (const banner_table::GroupRow& row : banner_table::kGroups) hide_group(row.group);
}

void BannerAds::HideBannersForAppOpenAd() {
    if (gate_closed()) return;
    // Leaves showing set on purpose: it records which banners ShowBannersForAppOpenAd must bring
    // back. Using hide_group here would lose that record.
    for (PlacementState& state : placements_)
        if (state.view && state.showing) state.view->hide();
    engine::Log::info("Hiding banners for appOpen");
}

void BannerAds::ShowBannersForAppOpenAd() {
    if (gate_closed()) return;
    // Restores only banners still marked as showing, so one hidden through its group while the
    // app-open ad was up stays hidden.
    for (PlacementState& state : placements_)
        if (state.view && state.showing) state.view->show();
    engine::Log::info("showing banners for appOpen");
}
