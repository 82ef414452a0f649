#pragma once
// The loading screen of the menu: opens a level scene in the background
// behind a full-screen overlay while a bar and a percentage fill up, and
// lets the new scene replace the menu once both the load and the bar are
// complete. The bar rises with game time only (0.3 a second), so from an
// empty bar a level opens no sooner than about 3.33 s after Scene(), and
// never while the time scale is 0.
//
// The bar keeps its fill in its image and is never reset: the menu scene,
// and this screen with it, is replaced at the end of every load.

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {
class GameObject;
class Image;
class RichText;
}  // namespace engine

class Loading : public engine::Behaviour {
    ENGINE_COMPONENT(Loading, engine::Behaviour)
    static void describe(engine::TypeInfo<Loading>& t);

  public:
    // Of the bar's fill per second of game time.
    static constexpr float kFillPerSecond = 0.1f * 3;
    // The background load holds here until activation is allowed.
    static constexpr float kLoadHeldProgress = 0.9f;

    engine::Ref<engine::GameObject> loadingScreen;
    engine::Ref<engine::Image> loadingSlider;
    engine::Ref<engine::RichText> loadingText;

    // Opens scene `leveName` through the loading screen. While one load runs,
    // another call is refused with a warning: a second load would double the
    // bar's speed and leave its scene held, never shown.
    void Scene(const std::string& leveName);

    // "<size=100>37%</size>" for a fill of 0.37: the whole-number percentage.
    static std::string percent_text(float fill);

  private:
    engine::Routine LoadScene(std::string name);

    // Raises the bar by one frame's share of game time and returns the new
    // fill. Without a bar (an error, once) the fill is carried in `fill`, so
    // the level still opens.
    float advance_bar(float fill);

    engine::RoutineHandle running_;
    std::string loading_scene_;
    bool reported_missing_slider_ = false;
};
