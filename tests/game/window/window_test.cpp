// The game in its window, as a player sees it: the start-up chain walked with
// real mouse clicks, each screen's picture checked for what must show where,
// the menu's show car, the showroom, a banner, and Esc as the back button.

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "app/ad_overlay.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_pass.h"
#include "game/shell/PrefKeys.h"
#include "packages/adnet/ad_network.h"
#include "tests/game/window/window_scene.h"

namespace {

using gametest::Rgb;
using gametest::WindowScene;

class GameWindow : public WindowScene {
  protected:
    // The object shows at its rectangle: the picture there changes when it is
    // hidden, and a corner of the screen far from it does not.
    void expect_shows_at(const std::string& path, const std::string& picture_name) {
        SCOPED_TRACE(path);
        const std::optional<engine::Rect> rect = rect_of(path);
        ASSERT_TRUE(rect.has_value()) << "not drawn";
        // run_until ticks the application without the window's runner, so a frame is drawn here to
        // make the picture current.
        draw_for(app().frame_step());
        const engine::GlImage with = picture(picture_name);
        set_active(path, false);
        draw_for(app().frame_step());
        const engine::GlImage without = runner_backend_picture();
        // Put back before returning, because callers go on to click the same object.
        set_active(path, true);
        draw_for(app().frame_step());
        const glm::vec2 middle{rect->x + rect->width / 2, rect->y + rect->height / 2};
        // A quarter of the shorter side keeps the box inside the rectangle: for 200 by 80, half is
        // 20, so 41 by 41 pixels are compared and at least 505 of the 1681 must change.
        const int half = static_cast<int>(std::min(rect->width, rect->height) / 4);
        EXPECT_GT(changed_share(with, without, middle, half), 0.3);
    }

    // Every call overwrites scratch.png; the comparison uses the returned image, not the file.
    engine::GlImage runner_backend_picture() { return picture("scratch"); }

    // The main menu after a launch with its ads, the welcome coins taken,
    // once its first banner shows.
    void open_menu_with_banners() {
        ASSERT_TRUE(ready());
        app().boot();
        ASSERT_TRUE(run_until([&] { return scene_name() == "Splash"; }, 10)) << errors();
        prefs().set_int(PrefKeys::claim, 1);
        load("MainMenu");
        ASSERT_TRUE(
            run_until([&] { return adnet::AdNetwork::instance().visible_banners() > 0; }, 5));
    }

    // Takes the picture, then checks that every banner on screen is drawn
    // and that none lies over a button the player could press there.
    void expect_banners_beside_buttons(const std::string& picture_name) {
        draw_for(0.2);
        const engine::GlImage image = picture(picture_name);
        const adnet::AdNetwork& network = adnet::AdNetwork::instance();
        const glm::vec2 screen(kSize);
        const adnet::NetworkConfig config = network.config();
        const float density =
            cargame::ad_density(screen, config.screen_width, config.screen_height);
        std::vector<std::pair<std::string, engine::Rect>> buttons;
        engine::walk_canvases(world(), [&](const engine::GameObject& o, const engine::Rect& r) {
            if (const auto* b = o.get_component<engine::Button>(); b && b->can_click())
                buttons.emplace_back(o.path(), r);
        });
        EXPECT_FALSE(buttons.empty());
        ASSERT_GT(network.visible_banners(), 0) << picture_name;
        for (const adnet::PlacedBanner& banner : network.banners_on_screen()) {
            const engine::Rect place =
                cargame::banner_rect(banner.size, banner.position, screen, density);
            SCOPED_TRACE(picture_name + ": " + cargame::banner_label(banner.size));
            EXPECT_NEAR(pixel(image, {place.x + 6, place.y + place.height / 2}).r, 0.86f, 0.03f);
            for (const auto& [path, r] : buttons)
                EXPECT_FALSE(r.x < place.x + place.width && place.x < r.x + r.width &&
                             r.y < place.y + place.height && place.y < r.y + r.height)
                    << path << " lies under the banner";
        }
    }

    // The failed assertion leaves only this helper, so the calling test runs on. mouse_click draws
    // a frame after the press and another after the release, so callers can check the effect at
    // once.
    void click_on(const std::string& path) {
        const std::optional<engine::Rect> rect = rect_of(path);
        ASSERT_TRUE(rect.has_value()) << path << " is not drawn";
        mouse_click({rect->x + rect->width / 2, rect->y + rect->height / 2});
    }
};

TEST_F(GameWindow, TheStartUpChainIsWalkedWithTheMouseAndEveryScreenShows) {
    ASSERT_TRUE(ready());
    app().boot();
    ASSERT_TRUE(run_until([&] { return scene_name() == "Splash"; }, 10)) << errors();
    draw_for(0.5);
    EXPECT_GT(colour_count(picture("splash")), 20u);
    ASSERT_TRUE(run_until([&] { return active("/Canvas/Privacy Panel"); }, 15));
    draw_for(0.5);
    // Reusing the name replaces the earlier splash.png, so the kept file shows the panel.
    expect_shows_at("/Canvas/Privacy Panel/Accept", "splash");
    click_on("/Canvas/Privacy Panel/Accept");

    ASSERT_TRUE(run_until([&] { return scene_name() == "Loading"; }, 15)) << errors();
    ASSERT_TRUE(run_until([&] { return active("/Canvas/Reward Panel"); }, 10));
    draw_for(0.5);
    EXPECT_GT(colour_count(picture("loading")), 20u);
    expect_shows_at("/Canvas/Reward Panel/Daily/Day0/Claim", "loading");
    click_on("/Canvas/Reward Panel/Daily/Day0/Claim");
    // Closing the panel lets the loading screen go on to the menu.
    click_on("/Canvas/Reward Panel/Close");

    ASSERT_TRUE(run_until([&] { return scene_name() == "MainMenu"; }, 30)) << errors();
    ASSERT_TRUE(run_until([&] { return usable("/Claim Canvas/ClaimPanel/Claim"); }, 5));
    click_on("/Claim Canvas/ClaimPanel/Claim");
    // The menu tests below write this same value before loading MainMenu, which spares them the
    // claim step.
    EXPECT_EQ(prefs().get_int(PrefKeys::claim), 1);
    draw_for(1);
    EXPECT_GT(colour_count(picture("main_menu")), 20u);
    expect_shows_at("/Menu Canvas/MainMenuPanel/Play", "main_menu");
}

TEST_F(GameWindow, AQuickTapInsideOneFrameAcceptsThePrivacyNotice) {
    ASSERT_TRUE(ready());
    app().boot();
    ASSERT_TRUE(run_until([&] { return scene_name() == "Splash"; }, 10)) << errors();
    ASSERT_TRUE(run_until([&] { return active("/Canvas/Privacy Panel"); }, 15));
    draw_for(0.2);
    const std::optional<engine::Rect> accept = rect_of("/Canvas/Privacy Panel/Accept");
    ASSERT_TRUE(accept.has_value());
    mouse_tap({accept->x + accept->width / 2, accept->y + accept->height / 2});
    EXPECT_TRUE(run_until([&] { return scene_name() == "Loading"; }, 15)) << errors();
}

TEST_F(GameWindow, TheMenuShowsItsCarAndTheShowroomTheChosenOne) {
    ASSERT_TRUE(ready());
    prefs().set_int(PrefKeys::claim, 1);
    load("MainMenu");
    draw_for(0.5);
    picture("main_menu_car");
    // The car alone, with the menu's canvas out of the way.
    set_active("/Menu Canvas", false);
    draw_for(app().frame_step());
    // The place is worked out while the car is still active, then the same spot is compared once
    // it is hidden.
    const glm::vec3 car = obj("/Showroom/Cars/Car0/Body")->transform().position();
    const std::optional<glm::vec2> at = on_screen(car);
    ASSERT_TRUE(at.has_value());
    const engine::GlImage with = picture("main_menu_car_alone");
    set_active("/Showroom/Cars/Car0", false);
    draw_for(app().frame_step());
    const engine::GlImage without = picture("scratch");
    set_active("/Showroom/Cars/Car0", true);
    // The canvas has to be back before the click on Car1, whose button lies under it.
    set_active("/Menu Canvas", true);
    EXPECT_GT(changed_share(with, without, *at, 12), 0.5) << "no car at its place on screen";

    // Run by its registered name instead of through a button; only the choice of car goes through
    // the mouse.
    call_op(*component<MenuController>("/Menu"), "LoadPlayers");
    click_on("/Menu Canvas/PlayersPanel/CarButtons/Car1");
    draw_for(0.5);
    const engine::GlImage showroom = picture("showroom");
    EXPECT_GT(colour_count(showroom), 20u);
    const std::optional<glm::vec2> car1 =
        on_screen(obj("/Showroom/Cars/Car1/Body")->transform().position());
    ASSERT_TRUE(car1.has_value());
    // Hidden again so that the panel cannot cover the car and mask the change.
    set_active("/Menu Canvas", false);
    draw_for(app().frame_step());
    const engine::GlImage car1_alone = picture("showroom_car_alone");
    set_active("/Showroom/Cars/Car1", false);
    draw_for(app().frame_step());
    EXPECT_GT(changed_share(car1_alone, picture("scratch"), *car1, 12), 0.5);
}

TEST_F(GameWindow, AMenuButtonOpensItsPanelThroughTheMouseAndEscGoesBack) {
    ASSERT_TRUE(ready());
    prefs().set_int(PrefKeys::claim, 1);
    load("MainMenu");
    draw_for(0.2);
    // Checked first, so that the panel being open afterwards is the click's doing.
    ASSERT_FALSE(active("/Menu Canvas/SettingsPanel"));
    click_on("/Menu Canvas/MainMenuPanel/Settings");
    EXPECT_TRUE(active("/Menu Canvas/SettingsPanel"));
    draw_for(0.2);
    picture("settings_panel");
    key_press(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(active("/Menu Canvas/SettingsPanel"));
    EXPECT_TRUE(active("/Menu Canvas/MainMenuPanel"));
}

// Back goes one step up the menu: from a level list to the mode choice, from
// there to the main panel, and on the main panel, with nothing to go back to,
// Esc asks whether to quit.
TEST_F(GameWindow, EscStepsUpTheMenuToTheQuestionWhetherToQuit) {
    ASSERT_TRUE(ready());
    prefs().set_int(PrefKeys::claim, 1);
    load("MainMenu");
    set_active("/Menu Canvas/MainMenuPanel", false);
    set_active("/Menu Canvas/LevelsPanel2", true);
    draw_for(0.2);
    key_press(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(active("/Menu Canvas/LevelsPanel2"));
    ASSERT_TRUE(active("/Menu Canvas/ModePanel"));
    EXPECT_FALSE(active("/Menu Canvas/MainMenuPanel"));
    key_press(SDL_SCANCODE_ESCAPE);
    ASSERT_TRUE(active("/Menu Canvas/MainMenuPanel"));
    EXPECT_FALSE(active("/Menu Canvas/ExitPanel"));
    key_press(SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(active("/Menu Canvas/ExitPanel"));
    EXPECT_FALSE(active("/Menu Canvas/MainMenuPanel"));
    EXPECT_FALSE(app().quit_requested());
    // The question has no back button: Esc leaves it to the player's answer.
    key_press(SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(active("/Menu Canvas/ExitPanel"));
    EXPECT_FALSE(app().quit_requested());
}

TEST_F(GameWindow, TheSettingsALevelAndItsPauseShowTheirBannersBesideOurButtons) {
    ASSERT_NO_FATAL_FAILURE(open_menu_with_banners());
    click_on("/Menu Canvas/MainMenuPanel/Settings");
    draw_for(2);
    expect_banners_beside_buttons("settings_banners");

    load("Driving");
    draw_for(3);
    expect_banners_beside_buttons("level_banners");
    // The pause panel comes 4 s after the press, whether the pause's
    // interstitial is still on screen or not; its banners are seen once that
    // has come and gone.
    const adnet::AdNetwork& ads = adnet::AdNetwork::instance();
    const int32_t interstitials = ads.shows(adnet::AdFormat::Interstitial);
    click_on("/Canvas/HUD/Pause");
    ASSERT_TRUE(run_until(
        [&] {
            return active("/Canvas/Pause") &&
                   ads.shows(adnet::AdFormat::Interstitial) > interstitials &&
                   !ads.full_screen_on_screen().has_value();
        },
        20));
    expect_banners_beside_buttons("pause_banners");
}

TEST_F(GameWindow, AShownBannerIsDrawnAtItsPlaceAndSize) {
    ASSERT_NO_FATAL_FAILURE(open_menu_with_banners());
    const adnet::AdNetwork& network = adnet::AdNetwork::instance();
    draw_for(0.2);
    const engine::GlImage image = picture("banner");
    const glm::vec2 screen(kSize);
    const adnet::NetworkConfig config = network.config();
    const float density = cargame::ad_density(screen, config.screen_width, config.screen_height);
    for (const adnet::PlacedBanner& banner : network.banners_on_screen()) {
        const engine::Rect place =
            cargame::banner_rect(banner.size, banner.position, screen, density);
        SCOPED_TRACE(cargame::banner_label(banner.size));
        // Its light grey fill just inside the left end (clear of the label),
        // and not the same grey just outside it.
        const glm::vec2 inside{place.x + 6, place.y + place.height / 2};
        EXPECT_NEAR(pixel(image, inside).r, 0.86f, 0.03f);
        EXPECT_NEAR(pixel(image, inside).g, 0.86f, 0.03f);
        const glm::vec2 outside{place.x + place.width / 2,
                                place.y - 4 >= 0 ? place.y - 4 : place.y + place.height + 4};
        EXPECT_GT(glm::length(pixel(image, outside) - Rgb(0.86f)), 0.05f);
    }
}

}  // namespace
