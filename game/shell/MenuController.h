#pragma once
// The main menu: first-run coins, the coin labels, the panel switches, the
// mode carousel, the stored level-panel choice, graphics quality, the control
// scheme, the store and privacy pages and the quit button. Panels that open
// after an ad wait do so through routines in game time.

#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

class Loading;

class MenuController : public engine::Behaviour {
    ENGINE_COMPONENT(MenuController, engine::Behaviour)
    static void describe(engine::TypeInfo<MenuController>& t);

  public:
    static constexpr int32_t kStartingCoins = 2000;
    static constexpr double kModeAdWait = 3;
    static constexpr double kAfterInterstitialWait = 0.3;
    static constexpr double kMenuInterstitialWait = 2;
    // The four level panels, as numbered by SaveSelectedThing.
    static constexpr int32_t kLevelPanelCount = 4;

    static inline engine::Ref<MenuController> _instance;

    // The live menu: the cached one, else the first MenuController of the
    // loaded scene (cached then); null when there is none.
    static MenuController* instance();

    void start() override;

    void UpdateCoins();
    void LoadMenu();
    void LoadExit();
    void LoadSettings();
    void LoadLevels();
    void LoadLevels1();
    void LoadLevel2();
    void LoadLevels3();
    void LoadPlayers();
    void Load_mode();
    void SaveSelectedThing(int32_t thing);
    void LoadSelectedThing();
    void LoadGameplay();
    void LoadGameplayfree();
    void next();
    void previous();
    void claimp();
    void ChangeControl();
    void btnss();
    void tiltss();
    void steeringss();
    void gpu_quality(int32_t index);
    void PlayclickSound();
    void Show_intercetial();
    void RateUs();
    void MoreGames();
    void Privacy();
    void CrossPromotion();
    void Exit();

    engine::Ref<engine::GameObject> menucanvas;
    engine::Ref<engine::GameObject> showroom_cmera;
    engine::Ref<engine::GameObject> claimpanel;
    engine::Ref<engine::GameObject> MainMenuPanel;
    engine::Ref<engine::GameObject> ExitPanel;
    engine::Ref<engine::GameObject> SettingsPanel;
    engine::Ref<engine::GameObject> ModePanel;
    engine::Ref<engine::GameObject> LevelsPanel;
    engine::Ref<engine::GameObject> LevelsPanel1;
    engine::Ref<engine::GameObject> LevelsPanel2;
    engine::Ref<engine::GameObject> LevelsPanel3;
    engine::Ref<engine::GameObject> PlayersPanel;
    engine::Ref<engine::GameObject> Adpanel;
    std::vector<engine::Ref<engine::Text>> UserMoney;
    engine::Ref<Loading> _loading;
    std::vector<engine::Ref<engine::GameObject>> players;
    engine::Ref<engine::GameObject> vfxs;
    engine::Ref<engine::Button> nextbtn;
    engine::Ref<engine::Button> prevbtn;
    engine::Ref<engine::GameObject> mode1;
    engine::Ref<engine::GameObject> mode2;
    engine::Ref<engine::GameObject> mode3;
    engine::Ref<engine::GameObject> mode4;
    engine::Ref<engine::GameObject> new_ad_panel;

    // The pages the menu opens: RateUs opens
    // <storeHost>/store/apps/details?id=<applicationId>, MoreGames
    // <storeHost>/store/apps/developer?id=<developerId>, Privacy privacyUrl.
    // CrossPromotion opens crossPromotionUrl, or nothing while it is empty.
    std::string storeHost;
    std::string applicationId;
    std::string developerId = "Quenmoor";
    std::string privacyUrl;
    std::string crossPromotionUrl;

    // The page of the store for `path` with the query id=<id>, the id
    // percent-encoded.
    static std::string store_page(const std::string& host, const std::string& path,
                                  const std::string& id);

    // The menu's panels, in the order the panel switches set them.
    enum class Panel { Main, Exit, Settings, Mode, Levels, Levels1, Levels2, Levels3, Players };

  private:
    engine::Routine delaymode();
    engine::Routine waitforaddd();

    // Sets the panels of `columns` in their order: '+' on, '-' off, '.' left.
    void switch_panels(std::span<const Panel> columns, std::string_view pattern);
    void show_card(int32_t card, bool next_usable, bool prev_usable);
    // Opens `url`; an empty one (its fields unset) is an error and opens nothing.
    void open_page(const char* operation, const std::string& url);
    void open_scene(const char* scene, const char* operation);
    void strip_show_car();

    // Switches a scene object; an unset one is skipped with one error per field.
    void set_object(const engine::Ref<engine::GameObject>& object, const char* field, bool active);
    void report_unset(const char* field);

    int32_t i = 0;
    int32_t ii = 0;
    std::set<std::string> reported_unset_;
};
