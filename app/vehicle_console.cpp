/*
 * Adds the commands with which a console script works the active player's car: setting its
 * readings, handing it contacts that the physics didn't make, and driving it through its inputs. A
 * line is read to its end first, and a mistake in it throws ScriptError; only then are the car and
 * any tagged object looked up, and a missing one goes to console.fail. The contact commands share
 * dispatch, which picks a collider on either side and passes the pair to the sender in its
 * Dispatch record. The drive commands run game frames themselves, so the car can vanish meanwhile
 * and is tested again afterwards.
 */
#include "app/vehicle_console.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "app/qa_console.h"
#include "engine/app/application.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact_events.h"
#include "engine/physics/rigid_body.h"
#include "packages/vehicle/drive_leg.h"
#include "packages/vehicle/vehicle_controller.h"
#include "packages/vehicle/vehicle_settings.h"

namespace cargame {

namespace {

using engine::Collider;
using engine::GameObject;
using vehicle::DriveLeg;
using vehicle::VehicleController;

constexpr const char* kNoPlayer =
    "there is no active player vehicle (an enabled VehicleController marked is_player on an "
    "active object)";

// Whole numbers and decimals both end up as float: parse_number returns a variant, and an int32_t
// in it is converted. `what` completes the error for a missing word, as in "expected km/h after
// car speed".
float number_argument(std::string_view text, const char* what) {
    if (text.empty()) throw ScriptError(std::string("expected ") + what);
    const engine::Value v = parse_number(text);
    if (const auto* i = std::get_if<int32_t>(&v)) return static_cast<float>(*i);
    return std::get<float>(v);
}

// A throttle or steering input, -1 to 1.
float input_argument(std::string_view text, const char* what) {
    const float v = number_argument(text, what);
    if (v < -1 || v > 1)
        throw ScriptError(std::string(what) + " goes from -1 to 1, not " +
                          quoted(std::string(text)));
    return v;
}

// Called before a command changes anything, so a line with surplus words throws without having
// half run.
void nothing_after(TermReader& reader) {
    if (!reader.at_end())
        throw ScriptError("unexpected " + quoted(std::string(reader.rest())) + " at the end");
}

// ---- car ----

// What a `car` line asks for; read before the car is looked for, so a
// mistake in the line is the script's whether there is a car or not.
struct CarRequest {
    enum class Kind { HoldSpeed, ReleaseSpeed, Indicator };
    // parse_car_speed relies on this default for both `release` and a negative number.
    Kind kind = Kind::ReleaseSpeed;
    float kmh = 0;
    int32_t indicator = 0;
    std::string text;  // the value as written
};

CarRequest parse_car_speed(TermReader& reader) {
    CarRequest r;
    r.text = std::string(reader.next());
    if (r.text.empty()) throw ScriptError("car speed needs km/h, or release");
    nothing_after(reader);
    if (r.text == "release") return r;
    r.kmh = number_argument(r.text, "km/h after car speed");
    // Zero holds a reading of 0, while -5 leaves the kind at ReleaseSpeed and so gives the real
    // reading back.
    if (r.kmh >= 0) r.kind = CarRequest::Kind::HoldSpeed;
    return r;
}

CarRequest parse_car_indicator(TermReader& reader) {
    static constexpr std::pair<const char*, int32_t> kStates[] = {
        {"off", VehicleController::kIndicatorOff},
        {"right", VehicleController::kIndicatorRight},
        {"left", VehicleController::kIndicatorLeft},
        {"all", VehicleController::kIndicatorAll},
    };
    CarRequest r;
    r.kind = CarRequest::Kind::Indicator;
    r.text = std::string(reader.next());
    nothing_after(reader);
    // A missing word leaves the text empty, matches no name and ends in the error below.
    for (const auto& [name, state] : kStates) {
        if (r.text != name) continue;
        r.indicator = state;
        return r;
    }
    throw ScriptError("car indicator takes off, right, left or all");
}

CarRequest parse_car(const ScriptLine& line) {
    TermReader reader(line.args);
    const std::string_view what = reader.next();
    if (what == "speed") return parse_car_speed(reader);
    if (what == "indicator") return parse_car_indicator(reader);
    throw ScriptError("expected car speed <kmh> or car indicator off|right|left|all");
}

void car(QaConsole& console, const ScriptLine& line) {
    const CarRequest r = parse_car(line);
    VehicleController* player = VehicleController::active_player();
    if (!player) return console.fail(kNoPlayer);
    switch (r.kind) {
        case CarRequest::Kind::HoldSpeed:
            player->hold_speed_reading(r.kmh);
            return console.say("the speed reading of " + player->name() + " holds at " + r.text +
                               " km/h");
        case CarRequest::Kind::ReleaseSpeed:
            player->release_speed_reading();
            return console.say("the speed reading of " + player->name() + " is its own again");
        case CarRequest::Kind::Indicator:
            player->set_indicator(r.indicator);
            return console.say("the indicator of " + player->name() + " is " + r.text);
    }
}

// ---- contacts ----

// The car's first enabled solid collider that moves with its body.
Collider* car_collider(const VehicleController& car) {
    // The body decides what belongs to the car: colliders of a child that are attached to another
    // body are passed over. If the car has no body, only colliders attached to none match.
    const engine::RigidBody* body = car.get_component<engine::RigidBody>();
    std::vector<const GameObject*> pending{&car.game_object()};
    // Breadth first: the car's own colliders are tried before its children's, and those before its
    // grandchildren's, so a collider near the root wins over a deeper one.
    while (!pending.empty()) {
        const GameObject* o = pending.front();
        pending.erase(pending.begin());
        for (Collider* c : o->get_components<Collider>())
            if (c->is_active_and_enabled() && !c->is_trigger() && c->attached_rigidbody() == body)
                return c;
        for (const GameObject* child : o->children())
            if (child->alive()) pending.push_back(child);
    }
    return nullptr;
}

// What sets one contact command apart from another: the name it reports, the kind of collider it
// wants on the tagged object, and how it delivers the pair. dispatch does the rest.
struct Dispatch {
    const char* name;
    bool trigger;  // the tagged side must be a trigger (else solid)
    std::function<void(const engine::ContactPair&, const Collider& other)> send;
};

// A collider without a body counts as standing still, so a hit on one gets its relative velocity
// from the other side alone.
glm::vec3 velocity_of(const Collider& c) {
    const engine::RigidBody* body = c.attached_rigidbody();
    return body ? body->velocity() : glm::vec3(0.0f);
}

// Looks up the player, the tagged object, the car's collider and the target's collider in that
// order, and the first one absent ends the command with its own message. The target's collider
// must sit on the tagged object itself, whereas the car's may be on a child.
void dispatch(QaConsole& console, const ScriptLine& line, const Dispatch& d) {
    TermReader reader(line.args);
    const std::string tag(reader.next());
    if (tag.empty()) throw ScriptError(line.command + " needs a tag");
    nothing_after(reader);
    VehicleController* player = VehicleController::active_player();
    if (!player) return console.fail(kNoPlayer);
    GameObject* target = console.app().world().find_with_tag(tag);
    if (!target) return console.fail("no active object is tagged " + tag);
    Collider* mine = car_collider(*player);
    if (!mine) return console.fail(player->game_object().path() + " has no enabled solid collider");
    Collider* theirs = nullptr;
    bool disabled = false;
    // An enabled collider of the wanted kind ends the search, even after disabled ones. If only
    // disabled ones turn up, the command says that nothing was delivered and doesn't fail; with
    // none of that kind it fails.
    for (Collider* c : target->get_components<Collider>()) {
        if (c->is_trigger() != d.trigger) continue;
        if (c->is_active_and_enabled()) {
            theirs = c;
            break;
        }
        disabled = true;
    }
    const std::string kind = d.trigger ? "trigger collider" : "solid collider";
    if (!theirs && !disabled) return console.fail(target->path() + " has no " + kind);
    if (!theirs)
        return console.say("nothing delivered: the " + kind + " of " + target->path() +
                           " is disabled");
    // The pair as the physics makes it: the collider made first is side a.
    const engine::ContactPair pair = mine->serial() < theirs->serial()
                                         ? engine::ContactPair::of(*mine, *theirs)
                                         : engine::ContactPair::of(*theirs, *mine);
    d.send(pair, *theirs);
    console.say(std::string(d.name) + " delivered between " + player->game_object().path() +
                " and " + target->path());
}

void add_dispatch(QaConsole& console, const char* command, Dispatch d) {
    // The console is captured by reference, so it must outlive the command. The Dispatch is moved
    // in, and each run of the command uses that same one.
    console.add_command(command, [&console, d = std::move(d)](const ScriptLine& line) {
        dispatch(console, line, d);
    });
}

void add_trigger(QaConsole& console, const char* command, const char* name,
                 engine::TriggerPhase phase) {
    add_dispatch(console, command,
                 Dispatch{name, true, [phase](const engine::ContactPair& pair, const Collider&) {
                              engine::deliver_trigger(phase, pair);
                          }});
}

void add_hit(QaConsole& console) {
    add_dispatch(console, "hit",
                 Dispatch{"collision begin", false,
                          [](const engine::ContactPair& pair, const Collider& other) {
                              // Which side is the car depends on the serials, so the relative
                              // velocity is taken from the pair's sides rather than from car and
                              // target. With the car moving at 10 along x and the target at rest,
                              // it is -10 when the car is side a and +10 when it is side b.
                              const Collider& a = *pair.a;
                              const Collider& b = *pair.b;
                              // Met at the tagged object's position.
                              engine::deliver_collision(pair, other.transform().position(),
                                                        velocity_of(b) - velocity_of(a));
                          }});
}

// ---- drive ----

// `drive to <x> <z> <kmh>`: the car steers for a point of the ground and
// keeps to a speed through the same inputs a driver uses, frame by frame,
// until it has reached the point (or, frozen in place, can go no further). A
// scripted drive thus follows a road's waypoints however the physics carries
// it. A negative speed reverses to the point, as into a parking bay. A drive
// that follows straight on another that arrived takes its line from that
// one's point, so a chain of them follows the polyline of its points.
constexpr float kTopDriveSpeed = 200;  // km/h either way
constexpr double kDriveToLimit = 120;  // game seconds before the drive gives up

// The point the last `drive to` arrived at, with its car; any other drive
// command ends the chain.
struct DriveChain {
    engine::Ref<VehicleController> car;
    glm::vec2 point{0};
};

DriveLeg parse_drive_to(TermReader& reader) {
    DriveLeg to;
    // The point lies on the ground plane, so its y holds the world's z.
    to.point.x = number_argument(reader.next(), "x after drive to");
    to.point.y = number_argument(reader.next(), "z after drive to");
    to.kmh = number_argument(reader.next(), "km/h after drive to x z");
    // The negated comparison refuses NaN along with 0. `drive to 5 8 -10` is accepted and
    // reverses; a speed of 0 or 250 is not.
    if (!(std::abs(to.kmh) > 0) || std::abs(to.kmh) > kTopDriveSpeed)
        throw ScriptError(
            "drive to needs a speed other than 0, at most 200 km/h either way "
            "(negative reverses)");
    nothing_after(reader);
    return to;
}

bool frozen(const VehicleController& car) {
    const engine::RigidBody* body = car.get_component<engine::RigidBody>();
    return body && body->frozen();
}

// The line starts at the chain's last point when this car is still near it.
glm::vec2 line_start(const VehicleController& car, const DriveChain& chain) {
    const glm::vec2 here = DriveLeg::ground_position(car);
    if (chain.car.get() == &car && glm::length(chain.point - here) < DriveLeg::kPassedWithin)
        return chain.point;
    return here;
}

void drive_to(QaConsole& console, TermReader& reader, DriveChain& chain) {
    DriveLeg to = parse_drive_to(reader);
    VehicleController* player = VehicleController::active_player();
    chain.car = nullptr;
    if (!player) return console.fail(kNoPlayer);
    // Frames run below can destroy the car, which a plain pointer wouldn't show; the Ref tests
    // false once it is gone.
    const engine::Ref<VehicleController> car(player);
    to.from = line_start(*car, chain);
    car->release_inputs();
    const int64_t limit = console.frames_covering(kDriveToLimit);
    int64_t frames = 0;
    // A car frozen where it stands (parked at the end of a level) has arrived too.
    for (; frames < limit && car && !frozen(*car) && !to.arrived(*car); ++frames) {
        to.steer_and_pedal(*car);
        console.run_frames(1);
    }
    if (!car) return console.say("the car was gone after " + std::to_string(frames) + " frames");
    // Without this the car would keep the last frame's pedal and steering after the command.
    car->release_inputs();
    const glm::vec3 p = car->transform().position();
    const std::string where = "(" + std::to_string(p.x) + ", " + std::to_string(p.z) + ")";
    if (frames == limit)
        return console.fail(car->name() + " did not reach the point in " +
                            std::to_string(static_cast<int>(kDriveToLimit)) + " s; it is at " +
                            where);
    if (!frozen(*car)) chain = DriveChain{car, to.point};
    console.say("drove " + std::to_string(frames) + " frames to " + where + " at " +
                std::to_string(car->speed()) + " km/h");
}

void drive(QaConsole& console, const ScriptLine& line, DriveChain& chain) {
    TermReader reader(line.args);
    const std::string_view first = reader.next();
    if (first == "to") return drive_to(console, reader, chain);
    chain.car = nullptr;
    float throttle = 0;
    float steer = 0;
    float brake = 0;
    if (first == "brake") {
        // `drive brake 2` means full brake with throttle and steering at 0 for 2 seconds; `drive
        // 0.5 -0.2 3` sets throttle 0.5 and steering -0.2 for 3 seconds with no brake.
        brake = 1;
    } else {
        throttle = input_argument(first, "the throttle");
        steer = input_argument(reader.next(), "the steering");
    }
    const double seconds = parse_amount(reader.next(), "seconds");
    nothing_after(reader);
    VehicleController* player = VehicleController::active_player();
    if (!player) return console.fail(kNoPlayer);
    const engine::Ref<VehicleController> car(player);
    car->release_inputs();
    car->set_throttle(throttle);
    car->set_steer(steer);
    car->set_brake(brake);
    const int64_t frames = console.frames_covering(seconds);
    // The inputs set above are held for the whole stretch: unlike in drive_to, nothing here
    // corrects the course between frames.
    console.run_frames(frames);
    if (!car) return console.say("the car was gone after " + std::to_string(frames) + " frames");
    car->release_inputs();
    console.say("drove " + std::to_string(frames) + " frames; " + car->name() + " is at " +
                std::to_string(car->speed()) + " km/h");
}

// ---- vehicle.control_scheme ----

Evaluated control_scheme(const std::string&) {
    // Holds the scheme as it is at this moment; assign carries the way to write a new one, so the
    // same root can be read and set.
    Evaluated e = Evaluated::of(vehicle::VehicleSettings::control_scheme());
    e.assign = [](const engine::Value& v) {
        const auto* scheme = std::get_if<int32_t>(&v);
        // Only an int32_t is accepted; a decimal throws instead of being rounded.
        if (!scheme) throw ScriptError("vehicle.control_scheme takes 0, 1 or 2");
        vehicle::VehicleSettings::set_control_scheme(*scheme);
    };
    return e;
}

}  // namespace

void add_vehicle_commands(QaConsole& console) {
    console.add_command("car", [&console](const ScriptLine& line) { car(console, line); });
    // One DriveChain serves every drive line; the shared pointer keeps it alive after this
    // function returns, together with the command that holds it.
    auto chain = std::make_shared<DriveChain>();
    console.add_command(
        "drive", [&console, chain](const ScriptLine& line) { drive(console, line, *chain); });
    add_trigger(console, "enter", "trigger enter", engine::TriggerPhase::Enter);
    add_trigger(console, "stay", "trigger stay", engine::TriggerPhase::Stay);
    add_trigger(console, "exit", "trigger exit", engine::TriggerPhase::Exit);
    add_hit(console);
    console.add_root("vehicle.control_scheme", control_scheme);
}

}  // namespace cargame
