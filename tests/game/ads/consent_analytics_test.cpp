/*
 * Starts a scene holding the consent and analytics components and checks what they log, show and
 * send for each outcome set beforehand. The outcomes live in global services, so they are reset
 * between cases and set before the scene is activated.
 */
#include "game/ads/GoogleMobileAdsConsentController.h"
#include "game/ads/analyics_int_inliz.h"
#include "packages/analytics/analytics.h"
#include "tests/game/ads/ad_manager_fixture.h"

namespace consent_analytics_test {
namespace {

using ad_manager_test::AdsScene;

class StartupServices : public AdsScene {
  protected:
    // Analytics state is static, so a "missing" outcome or an event count would otherwise leak
    // into the next test.
    ~StartupServices() override { analytics::Analytics::reset(); }
    // A scene with the two components, live.
    void start_services() {
        auto scene = std::make_unique<engine::Scene>("Services");
        engine::GameObject* o = scene->create_object("Services");
        o->add_component<GoogleMobileAdsConsentController>();
        o->add_component<analyics_int_inliz>();
        app.world().activate_scene(std::move(scene));
    }
};

TEST_F(StartupServices, ConsentOutcomesAreLoggedAndAFailedRefreshShowsNoForm) {
    struct Case {
        const char* name;
        std::function<void(adnet::NetworkConfig&)> change;
        // Whether "Consent form Required" is logged. It follows every successful refresh, even
        // when no form is needed.
        bool form_line;
        int errors;
        int forms;
    };
    // A failed refresh stops before the form step, so the line is absent. A form error comes after
    // it: the line is there, along with one error and no form shown.
    const std::vector<Case> cases = {
        {"not required", [](auto&) {}, true, 0, 0},
        {"required", [](auto& c) { c.consent_required = true; }, true, 0, 1},
        {"refresh error", [](auto& c) { c.consent_error = true; }, false, 1, 0},
        {"form error", [](auto& c) { c.consent_required = c.form_error = true; }, true, 1, 0},
    };
    for (const Case& c : cases) {
        // Clears the previous case's outcome and form count, so it must come before configure.
        adnet::AdNetwork::instance().reset();
        log.clear();
        configure(c.change);
        start_services();
        run(4);
        EXPECT_EQ(log_count("Consent form Required"), c.form_line ? 1 : 0) << c.name;
        EXPECT_EQ(log.count(engine::LogLevel::Error), c.errors) << c.name;
        EXPECT_EQ(adnet::AdNetwork::instance().consent_forms_shown(), c.forms) << c.name;
    }
}

TEST_F(StartupServices, GameStartedIsSentOnlyWhenTheDependenciesAreThere) {
    start_services();
    run(0.1);
    EXPECT_TRUE(log.has("Dependicies Found"));
    EXPECT_EQ(analytics::Analytics::events_logged("Game_Started"), 1);

    log.clear();
    // Sets the event count back to zero, so that the 0 expected below speaks for the second start
    // alone.
    analytics::Analytics::reset();
    analytics::Analytics::set_dependency_outcome(analytics::DependencyStatus::from_word("missing"));
    start_services();
    run(0.1);
    EXPECT_FALSE(log.has("Dependicies Found"));
    EXPECT_TRUE(log.has(engine::LogLevel::Error, "missing"));
    EXPECT_EQ(analytics::Analytics::events_logged("Game_Started"), 0);
}

// Neither component remembers an earlier run: a second scene start brings a second consent refresh
// and a second event.
TEST_F(StartupServices, EachStartOfTheSceneRefreshesAndSendsAgain) {
    start_services();
    run(1);
    start_services();
    run(1);
    EXPECT_EQ(adnet::AdNetwork::instance().consent_updates(), 2);
    EXPECT_EQ(analytics::Analytics::events_logged("Game_Started"), 2);
}

}  // namespace
}  // namespace consent_analytics_test
