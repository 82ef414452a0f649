// Index of this file:
//   helpers and tables
//   reflection
//   start-up
//   panels
//   opening scenes
//   mode cards
//   the claim and the settings
//   the menu's interstitial
//   outside pages and quitting

#include "game/shell/MenuController.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/saturating.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ads/CallAds.h"
#include "game/shell/Loading.h"
#include "game/shell/PlayerSelectionController.h"
#include "game/shell/PrefKeys.h"
#include "game/shell/ShowCar.h"
#include "game/shell/SoundController.h"
#include "packages/tween/tween.h"
#include "packages/vehicle/vehicle_settings.h"

// ---- helpers and tables ----

namespace menu_controller {

// Letters, digits and "-._~" stay; every other byte becomes %XX.
std::string percent_encode(const std::string& text) {
    // Works byte by byte, so a character of several UTF-8 bytes becomes several escapes. For
    // example "a b" comes out as "a%20b", and an empty text stays empty.
    std::string out;
    // The bytes are read as unsigned char because isalnum is undefined for negative values other
    // than EOF, and because a negative value would print as more than two hex digits.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            // Room for exactly one escape: the percent sign, two hex digits and the terminating
            // zero that snprintf writes.
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            out += escaped;
        }
    }
    return out;
}

using Panel = MenuController::Panel;

// Ties a panel's reference to its name for the error log. A pointer to member, not to an object,
// lets one constant table serve whichever menu instance applies it.
struct PanelField {
    engine::Ref<engine::GameObject> MenuController::*member;
    const char* name;
};

// Indexed by Panel.
const std::array<PanelField, 9> kPanelFields = {{
    {&MenuController::MainMenuPanel, "MainMenuPanel"},
    {&MenuController::ExitPanel, "ExitPanel"},
    {&MenuController::SettingsPanel, "SettingsPanel"},
    {&MenuController::ModePanel, "ModePanel"},
    {&MenuController::LevelsPanel, "LevelsPanel"},
    {&MenuController::LevelsPanel1, "LevelsPanel1"},
    {&MenuController::LevelsPanel2, "LevelsPanel2"},
    {&MenuController::LevelsPanel3, "LevelsPanel3"},
    {&MenuController::PlayersPanel, "PlayersPanel"},
}};

// The panel switches' columns, and those of the stored level-panel choice.
constexpr std::array<Panel, 9> kSwitchColumns = {Panel::Main,    Panel::Exit,    Panel::Settings,
                                                 Panel::Mode,    Panel::Levels,  Panel::Levels1,
                                                 Panel::Levels2, Panel::Levels3, Panel::Players};
// These columns are not in the order of Panel: the mode panel comes last. Each character of a
// kSelectedRows pattern belongs to the column at the same position here, so a change of this order
// means rewriting those patterns too.
constexpr std::array<Panel, 5> kSelectedColumns = {Panel::Levels, Panel::Levels1, Panel::Levels2,
                                                   Panel::Levels3, Panel::Mode};

// What the choice stored by SaveSelectedThing opens, by its value.
constexpr std::array<const char*, MenuController::kLevelPanelCount> kSelectedRows = {
    "+----", "-+---", "--+--", "---+."};

// A carousel step: the card shown (0 to 3) and which arrows can be used.
struct CardRow {
    int32_t key;  // the old ii for next(), the new one for previous()
    int32_t card;
    bool next_usable;
    bool prev_usable;
};

// The -1 row lets the carousel recover after a step back past the first card: previous() leaves ii
// at -1, and the following next() shows card 0 again. The row for 2 reaches the last card and so
// turns the next arrow off.
constexpr std::array<CardRow, 4> kNextRows = {{
    {-1, 0, true, false},
    {0, 1, true, true},
    {1, 2, true, true},
    {2, 3, false, true},
}};
// Looked up with the counter after the step, so here key and card agree. The row for 0 turns the
// previous arrow off at the first card.
constexpr std::array<CardRow, 4> kPreviousRows = {{
    {0, 0, true, false},
    {1, 1, true, true},
    {2, 2, true, true},
    {3, 3, true, false},
}};

// Returns null for a key without a row, and the callers then leave the cards and arrows as they
// are. The pointer leads into the table passed in, so it must not be used with a temporary array.
const CardRow* find_card_row(const std::array<CardRow, 4>& rows, int32_t key) {
    for (const CardRow& row : rows)
        if (row.key == key) return &row;
    return nullptr;
}

// The schemes ChangeControl steps through, by the position of its cycle.
constexpr std::array<int32_t, 3> kControlCycle = {vehicle::VehicleSettings::kTouchButtons,
                                                  vehicle::VehicleSettings::kTilt,
                                                  vehicle::VehicleSettings::kSteeringWheel};

}  // namespace menu_controller

// ---- reflection ----

void MenuController::describe(engine::TypeInfo<MenuController>& t) {
    t.static_field("_instance", &MenuController::_instance);
    t.field("menucanvas", &MenuController::menucanvas);
    t.field("showroom_cmera", &MenuController::showroom_cmera);
    t.field("claimpanel", &MenuController::claimpanel);
    t.field("MainMenuPanel", &MenuController::MainMenuPanel);
    t.field("ExitPanel", &MenuController::ExitPanel);
    t.field("SettingsPanel", &MenuController::SettingsPanel);
    t.field("ModePanel", &MenuController::ModePanel);
    t.field("LevelsPanel", &MenuController::LevelsPanel);
    t.field("LevelsPanel1", &MenuController::LevelsPanel1);
    t.field("LevelsPanel2", &MenuController::LevelsPanel2);
    t.field("LevelsPanel3", &MenuController::LevelsPanel3);
    t.field("PlayersPanel", &MenuController::PlayersPanel);
    t.field("Adpanel", &MenuController::Adpanel);
    t.field("UserMoney", &MenuController::UserMoney);
    t.field("_loading", &MenuController::_loading);
    t.field("players", &MenuController::players);
    t.field("vfxs", &MenuController::vfxs);
    // The counters i and ii are private, as are the two routines registered below. Their addresses
    // can be taken here because describe is itself a member of the class.
    t.field("i", &MenuController::i);
    t.field("ii", &MenuController::ii);
    t.field("nextbtn", &MenuController::nextbtn);
    t.field("prevbtn", &MenuController::prevbtn);
    t.field("mode1", &MenuController::mode1);
    t.field("mode2", &MenuController::mode2);
    t.field("mode3", &MenuController::mode3);
    t.field("mode4", &MenuController::mode4);
    t.field("new_ad_panel", &MenuController::new_ad_panel);
    t.field("storeHost", &MenuController::storeHost);
    t.field("applicationId", &MenuController::applicationId);
    t.field("developerId", &MenuController::developerId);
    t.field("privacyUrl", &MenuController::privacyUrl);
    t.field("crossPromotionUrl", &MenuController::crossPromotionUrl);

    t.op("UpdateCoins", &MenuController::UpdateCoins);
    t.op("LoadMenu", &MenuController::LoadMenu);
    t.op("LoadExit", &MenuController::LoadExit);
    t.op("LoadSettings", &MenuController::LoadSettings);
    t.op("LoadLevels", &MenuController::LoadLevels);
    t.op("LoadLevels1", &MenuController::LoadLevels1);
    t.op("LoadLevel2", &MenuController::LoadLevel2);
    t.op("LoadLevels3", &MenuController::LoadLevels3);
    t.op("LoadPlayers", &MenuController::LoadPlayers);
    t.op("Load_mode", &MenuController::Load_mode);
    t.op("delaymode", &MenuController::delaymode);
    t.op("SaveSelectedThing", &MenuController::SaveSelectedThing);
    t.op("LoadSelectedThing", &MenuController::LoadSelectedThing);
    t.op("LoadGameplay", &MenuController::LoadGameplay);
    t.op("LoadGameplayfree", &MenuController::LoadGameplayfree);
    t.op("next", &MenuController::next);
    t.op("previous", &MenuController::previous);
    t.op("claimp", &MenuController::claimp);
    t.op("ChangeControl", &MenuController::ChangeControl);
    t.op("btnss", &MenuController::btnss);
    t.op("tiltss", &MenuController::tiltss);
    t.op("steeringss", &MenuController::steeringss);
    t.op("gpu_quality", &MenuController::gpu_quality);
    t.op("PlayclickSound", &MenuController::PlayclickSound);
    t.op("Show_intercetial", &MenuController::Show_intercetial);
    t.op("waitforaddd", &MenuController::waitforaddd);
    t.op("RateUs", &MenuController::RateUs);
    t.op("MoreGames", &MenuController::MoreGames);
    t.op("Privacy", &MenuController::Privacy);
    t.op("CrossPromotion", &MenuController::CrossPromotion);
    t.op("Exit", &MenuController::Exit);
}

// ---- start-up ----

MenuController* MenuController::instance() {
    // The search runs while the cached reference is empty, so a call that finds no menu stores
    // nothing useful and the next call searches again.
    if (!_instance) _instance = engine::find_first<MenuController>();
    return _instance.get();
}

// Order matters here: the first-run coins must be stored before UpdateCoins reads them, or the
// labels would show the old amount on the first run.
void MenuController::start() {
    engine::Platform::current().set_sleep_timeout(engine::Platform::kSleepNever);
    engine::Prefs& prefs = engine::Prefs::current();
    // A separate flag marks the first run, not a coin count of 0. A player who has spent
    // everything therefore does not receive the 2000 starting coins again at the next start.
    if (prefs.get_int(PrefKeys::GamePlayFirstTime) == 0) {
        prefs.set_int(PrefKeys::UserMoney, kStartingCoins);
        prefs.set_int(PrefKeys::GamePlayFirstTime, 1);
    }
    // Tests for exactly 1, the value left by the first claimp() when counting from 0. With 0, or
    // with 2 and more, these three objects keep the state the scene gave them.
    if (prefs.get_int(PrefKeys::claim) == 1) {
        set_object(claimpanel, "claimpanel", false);
        set_object(menucanvas, "menucanvas", true);
        set_object(showroom_cmera, "showroom_cmera", true);
    }
    UpdateCoins();
    strip_show_car();
    // LoadPlayers reads this value and switches vfxs on when it is 1, so the effects stay off from
    // here until the players panel opens.
    prefs.set_int(PrefKeys::vf, 1);
    set_object(vfxs, "vfxs", false);
    CallAds::ask([](CallAds& a) {
        a.hide_Top_Banners();
        a.Hide_Bottom_Banner();
        a.Show_Double_banners();
    });
}

// The menu's cars are for show: the one on display loses its rule components.
void MenuController::strip_show_car() {
    // currentPlayer is static and belongs to another class, so it can hold a value from before
    // this menu existed. It is checked against this menu's own players list, with the negative
    // test first because a negative index would turn into a huge size_t.
    const int32_t car = PlayerSelectionController::currentPlayer;
    if (car < 0 || static_cast<size_t>(car) >= players.size()) {
        engine::Log::error("MenuController on " + game_object().path() + ": the current car " +
                           std::to_string(car) + " has no entry in players (" +
                           std::to_string(players.size()) + " cars)");
        return;
    }
    engine::GameObject* shown = players[static_cast<size_t>(car)].get();
    if (!shown) {
        engine::Log::error("MenuController on " + game_object().path() + ": players[" +
                           std::to_string(car) + "] is not set");
        return;
    }
    ShowCar::strip_rules(*shown,
                         {ShowCar::kParkingRule, ShowCar::kDrivingSchoolRule, ShowCar::kCityRule});
}

void MenuController::UpdateCoins() {
    // Reads the stored amount afresh on each call, so whoever changes the coins must store them
    // first and call this afterwards, as PlayerSelectionController does after a purchase.
    const std::string coins = std::to_string(engine::Prefs::current().get_int(PrefKeys::UserMoney));
    for (size_t k = 0; k < UserMoney.size(); ++k) {
        // An unset label does not stop the loop. The index is part of the reported name, so two
        // unset labels, say 0 and 2, give an error each instead of sharing one.
        if (engine::Text* label = UserMoney[k].get())
            label->set_text(coins);
        else
            report_unset(("UserMoney[" + std::to_string(k) + "]").c_str());
    }
}

// ---- panels ----

void MenuController::set_object(const engine::Ref<engine::GameObject>& object, const char* field,
                                bool active) {
    if (engine::GameObject* o = object.get())
        o->set_active(active);
    else
        report_unset(field);
}

void MenuController::report_unset(const char* field) {
    // insert() reports in its second member whether the name was new, so a repeated name returns
    // here. The set belongs to this component, so a newly created menu reports its unset fields
    // again.
    if (!reported_unset_.insert(field).second) return;
    engine::Log::error("MenuController on " + game_object().path() + ": " + field +
                       " is not set; it is skipped");
}

// Walks columns and pattern together and stops at the end of the shorter one, so panels without a
// character are left alone. With kSwitchColumns, "--+------" switches the settings panel on and
// the other eight off.
void MenuController::switch_panels(std::span<const Panel> columns, std::string_view pattern) {
    for (size_t k = 0; k < columns.size() && k < pattern.size(); ++k) {
        if (pattern[k] == '.') continue;
        // The enum value is used directly as the index. A panel added to Panel therefore needs its
        // kPanelFields entry at the same position, or the switches would act on the wrong object.
        const menu_controller::PanelField& f =
            menu_controller::kPanelFields[static_cast<size_t>(columns[k])];
        // A character other than '+' or '.' counts as off, not just '-'.
        set_object(this->*f.member, f.name, pattern[k] == '+');
    }
}

// Besides switching the panels, this disables the showroom component if it sits on the menu's own
// object; without one, the step is skipped. The bottom banner goes away because LoadExit,
// LoadSettings or Load_mode may have shown it.
void MenuController::LoadMenu() {
    switch_panels(menu_controller::kSwitchColumns, "+--------");
    if (auto* showroom = game_object().get_component<PlayerSelectionController>())
        showroom->set_enabled(false);
    CallAds::ask([](CallAds& a) { a.Hide_Bottom_Banner(); });
}

void MenuController::LoadExit() {
    switch_panels(menu_controller::kSwitchColumns, "-+-------");
    CallAds::ask([](CallAds& a) { a.Show_Bottom_Banner(); });
}

void MenuController::LoadSettings() {
    switch_panels(menu_controller::kSwitchColumns, "--+------");
    CallAds::ask([](CallAds& a) { a.Show_Bottom_Banner(); });
}

// The four level switches differ in the position of the '+': positions 4 to 7 of kSwitchColumns
// are Levels, Levels1, Levels2 and Levels3. They leave the banners as they are.
void MenuController::LoadLevels() {
    switch_panels(menu_controller::kSwitchColumns, "----+----");
}

void MenuController::LoadLevels1() {
    switch_panels(menu_controller::kSwitchColumns, "-----+---");
}

void MenuController::LoadLevel2() {
    switch_panels(menu_controller::kSwitchColumns, "------+--");
}

void MenuController::LoadLevels3() {
    switch_panels(menu_controller::kSwitchColumns, "-------+-");
}

// Turns the effects on under the vf value that start() stores, and then shows the players panel
// alone. Any value other than 1 leaves vfxs in its present state.
void MenuController::LoadPlayers() {
    if (engine::Prefs::current().get_int(PrefKeys::vf) == 1) set_object(vfxs, "vfxs", true);
    switch_panels(menu_controller::kSwitchColumns, "--------+");
}

// Shows the ad panel at once and leaves the rest to delaymode(), which opens the mode panel about
// 3.3 s later. The '.' keeps a mode panel that is already on from being closed in the meantime.
void MenuController::Load_mode() {
    set_object(Adpanel, "Adpanel", true);
    // The mode panel itself opens once the ad wait is over.
    switch_panels(menu_controller::kSwitchColumns, "---.-----");
    CallAds::ask([](CallAds& a) { a.Show_Bottom_Banner(); });
    engine::start_routine(this, delaymode());
}

engine::Routine MenuController::delaymode() {
    co_await engine::wait_seconds(kModeAdWait);
    // The banners are hidden before the interstitial is requested, so that they are not up at the
    // same time. The double banners return after the 0.3 s wait, while the bottom one stays
    // hidden.
    CallAds::ask([](CallAds& a) {
        a.Hide_Bottom_Banner();
        a.Hide_Double_banners();
        a.Show_intercetial();
    });
    co_await engine::wait_seconds(kAfterInterstitialWait);
    set_object(Adpanel, "Adpanel", false);
    CallAds::ask([](CallAds& a) { a.Show_Double_banners(); });
    set_object(ModePanel, "ModePanel", true);
}

// Stores any number without checking it; LoadSelectedThing does the range check when it reads. The
// save follows at once so that the choice does not wait for a later write.
void MenuController::SaveSelectedThing(int32_t thing) {
    engine::Prefs& prefs = engine::Prefs::current();
    prefs.set_int(PrefKeys::SelectedThing, thing);
    prefs.save();
}

void MenuController::LoadSelectedThing() {
    engine::Prefs& prefs = engine::Prefs::current();
    // Without this test a choice that was never stored could be taken for 0, which is a valid
    // value and would open LevelsPanel.
    if (!prefs.has_key(PrefKeys::SelectedThing)) return;
    const int32_t thing = prefs.get_int(PrefKeys::SelectedThing);
    // Any other value opens nothing: it names no level panel.
    if (thing < 0 || thing >= kLevelPanelCount) return;
    // Only the four level panels and the mode panel are affected. A stored 1 picks "-+---", so
    // LevelsPanel1 goes on and the other four off; a stored 3 leaves the mode panel untouched.
    switch_panels(menu_controller::kSelectedColumns,
                  menu_controller::kSelectedRows[static_cast<size_t>(thing)]);
}

// ---- opening scenes ----

void MenuController::open_scene(const char* scene, const char* operation) {
    // The scene goes through the loading screen, whose Scene() refuses a second request while a
    // load is running. The operation name serves the error line alone.
    if (Loading* loading = _loading.get()) {
        loading->Scene(scene);
        return;
    }
    engine::Log::error(std::string("MenuController.") + operation + " on " + game_object().path() +
                       ": _loading is not set; \"" + scene + "\" is not opened");
}

void MenuController::LoadGameplay() {
    open_scene("City", "LoadGameplay");
}

void MenuController::LoadGameplayfree() {
    open_scene("Free", "LoadGameplayfree");
}

// ---- mode cards ----

void MenuController::next() {
    // The row is found by the value before the step. From 0 the counter becomes 1 and row 0 shows
    // card 1; from 2 it becomes 3 and row 2 shows card 3 with the next arrow off.
    const int32_t old = ii;
    ii = old + 1;
    if (const menu_controller::CardRow* row =
            menu_controller::find_card_row(menu_controller::kNextRows, old))
        show_card(row->card, row->next_usable, row->prev_usable);
}

// Steps first and then looks up the new value, the opposite of next(). From 2 the counter becomes
// 1, and row 1 shows card 1 with both arrows usable.
void MenuController::previous() {
    ii = ii - 1;
    if (const menu_controller::CardRow* row =
            menu_controller::find_card_row(menu_controller::kPreviousRows, ii))
        show_card(row->card, row->next_usable, row->prev_usable);
}

// Each button is fetched once and may be null: the missing one is reported, while the cards and
// the other arrow are still updated.
void MenuController::show_card(int32_t card, bool next_usable, bool prev_usable) {
    engine::Button* next_button = nextbtn.get();
    engine::Button* prev_button = prevbtn.get();
    if (next_button)
        next_button->set_interactable(next_usable);
    else
        report_unset("nextbtn");
    if (prev_button)
        prev_button->set_interactable(prev_usable);
    else
        report_unset("prevbtn");
    // Holds pointers to the references, so none is copied, along with the names that set_object
    // needs for its errors. The position in this list is the card number used in the row tables.
    const std::array<std::pair<const engine::Ref<engine::GameObject>*, const char*>, 4> cards = {
        {{&mode1, "mode1"}, {&mode2, "mode2"}, {&mode3, "mode3"}, {&mode4, "mode4"}}};
    for (size_t k = 0; k < cards.size(); ++k)
        set_object(*cards[k].first, cards[k].second, static_cast<int32_t>(k) == card);
    // The arrow that can be used is the one that moves.
    if (next_button)
        if (auto* tween = next_button->game_object().get_component<tween::Tween>())
            tween->set_enabled(next_usable);
    if (prev_button)
        if (auto* tween = prev_button->game_object().get_component<tween::Tween>())
            tween->set_enabled(prev_usable);
}

// ---- the claim and the settings ----

void MenuController::claimp() {
    engine::Prefs& prefs = engine::Prefs::current();
    // The first call from 0 gives the 1 that start() looks for. The saturating sum stops at the
    // largest value, so the count cannot wrap round to a negative one.
    prefs.set_int(PrefKeys::claim, engine::saturating_add(prefs.get_int(PrefKeys::claim), 1));
}

void MenuController::ChangeControl() {
    // i is also a reflected field, so it can hold a value that this method did not set. Outside 0
    // to 2 nothing is changed, neither the scheme nor i.
    if (i < 0 || static_cast<size_t>(i) >= menu_controller::kControlCycle.size()) return;
    vehicle::VehicleSettings::set_control_scheme(
        menu_controller::kControlCycle[static_cast<size_t>(i)]);
    // The scheme at the current position is applied before the step, so from 0 the calls give
    // touch buttons, tilt, steering wheel and then touch buttons again.
    i = (i + 1) % static_cast<int32_t>(menu_controller::kControlCycle.size());
}

// This and the next two methods set a scheme directly and do not move i. A later ChangeControl
// therefore continues from its own position, not from the scheme chosen here.
void MenuController::btnss() {
    vehicle::VehicleSettings::set_control_scheme(vehicle::VehicleSettings::kTouchButtons);
}

void MenuController::tiltss() {
    vehicle::VehicleSettings::set_control_scheme(vehicle::VehicleSettings::kTilt);
}

void MenuController::steeringss() {
    vehicle::VehicleSettings::set_control_scheme(vehicle::VehicleSettings::kSteeringWheel);
}

void MenuController::gpu_quality(int32_t index) {
    const size_t levels = engine::Platform::quality_names().size();
    // The negative test must come before the cast, which would turn -1 into a huge number. With
    // three levels, 0 to 2 are accepted and 3 is refused.
    if (index < 0 || static_cast<size_t>(index) >= levels) {
        engine::Log::error("MenuController.gpu_quality on " + game_object().path() +
                           ": there is no graphics quality level " + std::to_string(index) +
                           " (0 to " + std::to_string(levels - 1) + "); the quality is unchanged");
        return;
    }
    engine::Platform::current().set_quality_level(index);
}

void MenuController::PlayclickSound() {
    // The scene's sound controller plays its click only while the sound switch is on.
    if (SoundController* sound = SoundController::Instance.get()) sound->PlayClick();
}

// ---- the menu's interstitial ----

void MenuController::Show_intercetial() {
    engine::start_routine(this, waitforaddd());
}

// Waits 2 s, then requests the interstitial and closes the ad panel in the same step, without the
// extra 0.3 s that delaymode() allows.
engine::Routine MenuController::waitforaddd() {
    co_await engine::wait_seconds(kMenuInterstitialWait);
    CallAds::ask([](CallAds& a) { a.Show_intercetial(); });
    set_object(new_ad_panel, "new_ad_panel", false);
}

// ---- outside pages and quitting ----

std::string MenuController::store_page(const std::string& host, const std::string& path,
                                       const std::string& id) {
    // Trailing slashes are dropped because `path` brings its own leading one: a host ending in
    // "//" still gives a single slash before "store". Only the id is encoded, so the path must
    // already be fit for an address.
    std::string base = host;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + path + "?id=" + menu_controller::percent_encode(id);
}

void MenuController::open_page(const char* operation, const std::string& url) {
    if (url.empty()) {
        engine::Log::error(std::string("MenuController.") + operation + " on " +
                           game_object().path() +
                           ": its page address is not set; nothing is opened");
        return;
    }
    engine::Platform::current().open_url(url);
}

void MenuController::RateUs() {
    // An empty address tells open_page that a field is unset. Without this test a missing id would
    // still give a non-empty address, ending in "?id=", and open_page would accept it.
    open_page("RateUs", storeHost.empty() || applicationId.empty()
                            ? std::string()
                            : store_page(storeHost, "/store/apps/details", applicationId));
}

void MenuController::MoreGames() {
    open_page("MoreGames", storeHost.empty() || developerId.empty()
                               ? std::string()
                               : store_page(storeHost, "/store/apps/developer", developerId));
}

// An empty address is logged as an error here, whereas CrossPromotion treats its empty address as
// a normal setting and stays silent.
void MenuController::Privacy() {
    open_page("Privacy", privacyUrl);
}

void MenuController::CrossPromotion() {
    // Without a promoted page the button opens nothing.
    if (!crossPromotionUrl.empty()) open_page("CrossPromotion", crossPromotionUrl);
}

void MenuController::Exit() {
    engine::Platform::current().request_quit();
}
