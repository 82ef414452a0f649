#pragma once
// A settings button that picks one value of a setting (a graphics quality
// level, a control scheme) shows whether that value is the one in use: its
// image takes selected_color while the setting holds `value`, and its own
// colour otherwise. It looks on every frame its panel shows, so the look
// follows the setting however it changes (this button, another, the control
// cycle, the console).

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/color.h"
#include "engine/core/ref.h"
#include "engine/core/value_type.h"

namespace engine {
class Image;
}

enum class Setting { GraphicsQuality = 0, ControlScheme = 1 };

template <>
struct engine::EnumNames<Setting> {
    static std::vector<std::pair<std::string, int>> values() {
        return {{"graphics_quality", 0}, {"control_scheme", 1}};
    }
};

class SettingChoice : public engine::Behaviour {
    ENGINE_COMPONENT(SettingChoice, engine::Behaviour)
    static void describe(engine::TypeInfo<SettingChoice>& t);

  public:
    Setting setting = Setting::GraphicsQuality;
    int32_t value = 0;
    engine::Color selected_color{0.2f, 0.66f, 0.3f, 1};
    // The image that shows the choice; the one on this object when unset.
    engine::Ref<engine::Image> image;

    // The setting holds this button's value now.
    bool selected() const;

    void awake() override;
    void on_enable() override;
    void update() override;

  private:
    void show();

    engine::Color own_color_;
    bool warned_no_image_ = false;
};
