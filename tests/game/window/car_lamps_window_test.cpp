// The back of each car from the driving camera: the brake lights come on
// while it brakes, the reverse lights while it backs, and the indicator of
// the side it signals blinks while the other stays dark. The pictures are
// kept for looking at (screenshots/car<N>_lamps_off.png, _braking.png,
// _reversing.png and _indicating.png).

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <glm/geometric.hpp>
#include <glm/vec4.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_data.h"
#include "game/shell/PlayerSelectionController.h"
#include "game/shell/PrefKeys.h"
#include "packages/vehicle/vehicle_controller.h"
#include "packages/vehicle/vehicle_lamps.h"
#include "tests/game/window/window_scene.h"

namespace {

using gametest::Rgb;
using gametest::WindowScene;
using vehicle::VehicleController;
using vehicle::VehicleLamps;

class CarLampsWindow : public WindowScene {
  protected:
    void open(int car) {
        prefs().set_int(PrefKeys::CurrentLevelDriving_car, 0);
        PlayerSelectionController::currentPlayer = car;
        load("Driving");
        draw_for(1.5);
        root_ = "/Cars/Car" + std::to_string(car);
        controller_ = component<VehicleController>(root_);
        lamps_ = component<VehicleLamps>(root_);
        ASSERT_NE(controller_, nullptr);
        ASSERT_NE(lamps_, nullptr);
    }

    // Where the lamp's left (side -1) or right (1) half at the back shows on
    // screen: the middle of those faces in the body's mesh, as the body
    // stands now.
    std::optional<glm::vec2> lamp_on_screen(int32_t slot, float side) {
        const engine::GameObject* body = obj(root_ + "/Body");
        const engine::MeshData* mesh = engine::MeshLibrary::instance().find(
            body->get_component<engine::MeshRenderer>()->mesh());
        if (!mesh || slot < 0 || static_cast<size_t>(slot) >= mesh->submeshes.size())
            return std::nullopt;
        const engine::SubMesh& part = mesh->submeshes[static_cast<size_t>(slot)];
        glm::vec3 sum{0};
        int count = 0;
        for (uint32_t i = part.first_index; i < part.first_index + part.index_count; ++i) {
            const glm::vec3 p = mesh->vertices[mesh->indices[i]].position;
            if (p.x * side <= 0 || p.z >= 0) continue;
            sum += p;
            ++count;
        }
        if (count == 0) return std::nullopt;
        const glm::vec4 world =
            body->transform().local_to_world() * glm::vec4(sum / float(count), 1);
        return on_screen(glm::vec3(world));
    }

    Rgb lamp_colour(const engine::GlImage& image, int32_t slot, float side) {
        const std::optional<glm::vec2> at = lamp_on_screen(slot, side);
        EXPECT_TRUE(at.has_value()) << "lamp " << slot << " is not in view";
        return at ? pixel(image, *at) : Rgb{0};
    }

    static float brightness(const Rgb& c) { return c.r + c.g + c.b; }

    std::string root_;
    VehicleController* controller_ = nullptr;
    VehicleLamps* lamps_ = nullptr;
};

TEST_F(CarLampsWindow, EachCarShowsItsBrakingReversingAndIndicatorsAtTheBack) {
    ASSERT_TRUE(ready());
    for (int car = 0; car < 5; ++car) {
        SCOPED_TRACE("car " + std::to_string(car));
        open(car);
        const std::string name = "car" + std::to_string(car) + "_lamps_";
        const engine::GlImage dark = picture(name + "off");
        const float sides[] = {-1, 1};
        Rgb brake_unlit[2], reverse_unlit[2];
        for (int s = 0; s < 2; ++s) {
            brake_unlit[s] = lamp_colour(dark, lamps_->brake_slot, sides[s]);
            reverse_unlit[s] = lamp_colour(dark, lamps_->reverse_slot, sides[s]);
        }
        const float left_unlit = brightness(lamp_colour(dark, lamps_->indicator_left_slot, -1));
        const float right_unlit = brightness(lamp_colour(dark, lamps_->indicator_right_slot, 1));

        controller_->set_brake(1);
        draw_for(0.1);
        const engine::GlImage braking = picture(name + "braking");
        for (int s = 0; s < 2; ++s) {
            const Rgb lit = lamp_colour(braking, lamps_->brake_slot, sides[s]);
            EXPECT_GT(lit.r, brake_unlit[s].r + 0.2f) << "brake light, side " << sides[s];
            EXPECT_GT(lit.r, 2 * lit.g);
        }
        controller_->set_brake(0);

        // The left indicator (the car's left, on the left seen from behind)
        // lights at once, and is dark half a period later.
        controller_->set_indicator(VehicleController::kIndicatorLeft);
        draw_for(app().frame_step());
        const engine::GlImage indicating = picture(name + "indicating");
        const float left_lit = brightness(lamp_colour(indicating, lamps_->indicator_left_slot, -1));
        EXPECT_GT(left_lit, left_unlit + 0.4f);
        EXPECT_NEAR(brightness(lamp_colour(indicating, lamps_->indicator_right_slot, 1)),
                    right_unlit, 0.1f);
        draw_for(0.4);
        EXPECT_LT(brightness(lamp_colour(picture("scratch"), lamps_->indicator_left_slot, -1)),
                  left_lit - 0.4f);
        controller_->set_indicator(VehicleController::kIndicatorOff);

        controller_->set_throttle(-1);
        draw_for(0.3);
        const engine::GlImage reversing = picture(name + "reversing");
        EXPECT_LT(controller_->forward_speed(), 0);
        for (int s = 0; s < 2; ++s)
            EXPECT_GT(brightness(lamp_colour(reversing, lamps_->reverse_slot, sides[s])),
                      brightness(reverse_unlit[s]) + 0.5f)
                << "reverse light, side " << sides[s];
        controller_->set_throttle(0);
    }
}

}  // namespace
