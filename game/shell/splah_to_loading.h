#pragma once
// The splash scene: 3 s of art, then the privacy notice, on every launch
// (its acceptance is not stored). Accepting it brings the art back with the
// banners and loads "Loading" 5 s later; the link button opens the privacy
// page in the browser.

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {
class GameObject;
}

class splah_to_loading : public engine::Behaviour {
    ENGINE_COMPONENT(splah_to_loading, engine::Behaviour)
    static void describe(engine::TypeInfo<splah_to_loading>& t);

  public:
    static constexpr double kPrivacyDelay = 3;
    static constexpr double kLoadingDelay = 5;
    static constexpr const char* kLoadingScene = "Loading";

    engine::Ref<engine::GameObject> privacy_panel;
    engine::Ref<engine::GameObject> loading_panel;
    // The maker's privacy-policy page.
    std::string privacyUrl = "https://quenmoor.com/privacy";

    void start() override;
    void ok();
    void Privacy();

  private:
    engine::Routine panels();
    engine::Routine scene_load();
};
