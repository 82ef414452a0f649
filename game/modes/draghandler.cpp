/*
 * Sets one of two fixed linear drags on the rigid body of the selected car, high while the control
 * is held and low once it is let go.
 */
#include "game/modes/draghandler.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/rigid_body.h"
#include "game/shell/PlayerSelectionController.h"

void draghandler::describe(engine::TypeInfo<draghandler>& t) {
    t.field("players", &draghandler::players);
    t.op("ondd", &draghandler::ondd);
    t.op("onupp", &draghandler::onupp);
}

void draghandler::ondd() {
    set_drag(kHeldDrag);
}

void draghandler::onupp() {
    set_drag(kReleasedDrag);
}

// The car is looked up by the current selection on each call. A negative index is ruled out before
// the cast to size_t, which would turn it into a huge number; a bad index, an empty entry and a
// missing body all end in the same error.
void draghandler::set_drag(float drag) {
    const int32_t car = PlayerSelectionController::currentPlayer;
    engine::GameObject* object =
        car >= 0 && static_cast<size_t>(car) < players.size() ? players[car].get() : nullptr;
    auto* body = object ? object->get_component<engine::RigidBody>() : nullptr;
    if (!body) {
        engine::Log::error("draghandler on " + game_object().path() + ": car " +
                           std::to_string(car) + " has no rigid body in players; no drag set");
        return;
    }
    body->set_linear_drag(drag);
}
