/*
 * Compares a setting's live value with this button's own and tints the image to match. Nothing is
 * cached but the image's original colour, so each pass through show() reads the setting afresh.
 */
#include "game/shell/SettingChoice.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/ui/image.h"
#include "packages/vehicle/vehicle_settings.h"

namespace {

int32_t current(Setting setting) {
    switch (setting) {
        case Setting::GraphicsQuality:
            return engine::Platform::current().quality_level();
        case Setting::ControlScheme:
            return vehicle::VehicleSettings::control_scheme();
    }
    // Reached only by a value outside the enum; a button whose value is -1 would then count as
    // selected.
    return -1;
}

}  // namespace

void SettingChoice::describe(engine::TypeInfo<SettingChoice>& t) {
    t.field("setting", &SettingChoice::setting);
    t.field("value", &SettingChoice::value);
    t.field("selected_color", &SettingChoice::selected_color);
    t.field("image", &SettingChoice::image);
    t.read_only<bool>("selected", &SettingChoice::selected);
}

bool SettingChoice::selected() const {
    return current(setting) == value;
}

void SettingChoice::awake() {
    if (!image) image = get_component<engine::Image>();
    // The colour must be read before show() first tints the image, or selected_color would be kept
    // as the button's own.
    if (engine::Image* own = image.get()) own_color_ = own->color();
}

void SettingChoice::on_enable() {
    show();
}

void SettingChoice::update() {
    show();
}

void SettingChoice::show() {
    engine::Image* shown = image.get();
    if (!shown) {
        if (!warned_no_image_)
            engine::Log::warning("SettingChoice on " + game_object().path() +
                                 " has no Image to show the choice on");
        // show() runs every frame, so the flag keeps the warning to one per component.
        warned_no_image_ = true;
        return;
    }
    const engine::Color& wanted = selected() ? selected_color : own_color_;
    if (shown->color() != wanted) shown->set_color(wanted);
}
