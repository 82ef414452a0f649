/*
 * Turns physics callbacks into log lines: each handler passes its own word for the event to one
 * shared writer, which joins the path of this object, the event and the path of the other object.
 */
#include "app/contact_logger.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"

namespace cargame {

namespace {

void write(const engine::Component& self, const char* what, const engine::Collider& other) {
    engine::Log::info(self.game_object().path() + ": " + what + " with " +
                      other.game_object().path());
}

}  // namespace

void ContactLogger::describe(engine::TypeInfo<ContactLogger>& t) {
    t.field("log_stays", &ContactLogger::log_stays);
}

void ContactLogger::on_trigger_enter(engine::Collider& other) {
    write(*this, "trigger enter", other);
}

void ContactLogger::on_trigger_stay(engine::Collider& other) {
    if (log_stays) write(*this, "trigger stay", other);
}

void ContactLogger::on_trigger_exit(engine::Collider& other) {
    write(*this, "trigger exit", other);
}

void ContactLogger::on_collision_enter(const engine::Collision& collision) {
    // A collision without a collider has no second path to name, so it writes nothing.
    if (collision.collider) write(*this, "collision", *collision.collider);
}

}  // namespace cargame
