#pragma once
// The driving school scene's manager: five lessons, each opening with a
// cut-scene while the car and the controls are hidden, then driven with the
// lesson's direction arrows to a parking zone. It holds what the school's
// rule component shows its verdicts with: the two signs (the second one
// naming what was wrong), the speed warning, the traffic light's two images
// and the hint panel that tells the rule ahead. A cut-scene played to its
// end once can be skipped from then on.

#include <array>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "game/modes/LevelManager.h"

namespace engine {
class Text;
}

class Driving_School_Manager : public LevelManager {
    ENGINE_COMPONENT(Driving_School_Manager, LevelManager)
    static void describe(engine::TypeInfo<Driving_School_Manager>& t);

  public:
    // The lessons, by level index: the rule each one teaches.
    enum Lesson : int32_t {
        kIndicatorLesson = 0,
        kTrafficLightLesson = 1,  // its light comes on with the end of its cut-scene
        kDoubleLineLesson = 2,
        kSpeedLimitLesson = 3,
        kStopSignLesson = 4,
    };
    // Seconds each lesson's cut-scene plays, by lesson.
    static constexpr std::array<double, 5> kCutSceneSeconds{10, 11.53, 10, 9.08, 8};
    // Seconds a hint stays up, unless a verdict comes first.
    static constexpr double kHintSeconds = 5;

    static inline engine::Ref<Driving_School_Manager> _instance;
    std::vector<engine::Ref<engine::GameObject>> arrows_cp;
    engine::Ref<engine::GameObject> rulefollow;
    engine::Ref<engine::GameObject> rulenotfollow;
    engine::Ref<engine::GameObject> ui_buttons;
    std::vector<engine::Ref<engine::GameObject>> cutscenes;
    engine::Ref<engine::GameObject> speedlimit;
    engine::Ref<engine::GameObject> redlightimg;
    engine::Ref<engine::GameObject> greenlightimg;
    engine::Ref<engine::GameObject> trafficlight_lvl2;
    // The hint panel and its text.
    engine::Ref<engine::GameObject> hint;
    engine::Ref<engine::Text> hint_text;
    // The line of the rule-not-followed sign that says what was wrong.
    engine::Ref<engine::Text> rulenotfollow_reason;
    // The button that skips a cut-scene already seen.
    engine::Ref<engine::GameObject> skip_cutscene;

    static Driving_School_Manager* instance() { return cached_instance(_instance); }

    // The cut-scene begins: the car and the controls hidden, the lesson's
    // cut-scene shown, its end scheduled.
    void gameworkfunctions() override;
    // The cut-scene ends: the lesson's traffic light, the black overlay,
    // the car, the controls and the lesson's arrows shown. Once per
    // cut-scene: the scheduled end of a skipped one does nothing.
    void offcutscenes();
    // The skip button: the cut-scene's end now, when it has been seen before.
    void skipcutscene();

    // The hint shown for kHintSeconds; a later hint takes its place.
    void show_hint(const std::string& text);
    void offhint();
    void hide_hint();
    // What a rule-not-followed verdict shows as having been wrong.
    void name_breach(const std::string& what);

    // Every verdict of the lesson counts for its complete panel; so does
    // each time the car goes over the warning speed in the speed-limit lesson.
    void count_verdict(bool followed);
    // The speed-limit lesson judges its one rule over the whole drive: kept
    // while the car has never gone over the warning speed.
    LevelResult result() const override;
    std::string score_text(const LevelResult& run) const override;

    const ModeTable& table() const override;
    engine::GameObject* controls() const override { return ui_buttons.get(); }

  private:
    // Entry `Levelindex` of a list of the lessons' objects, or null with one
    // error when the list has none there.
    engine::GameObject* lesson_entry(const std::vector<engine::Ref<engine::GameObject>>& list,
                                     const char* name);
    bool cutscene_seen() const;

    // From the cut-scene's start until its end has run.
    bool cutscene_playing_ = false;
    // When the latest hint's time is up.
    double hint_until_ = 0;
    int32_t rules_followed_ = 0;
    int32_t rules_broken_ = 0;
};
