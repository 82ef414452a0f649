// Index of this file:
//   Helpers
//   Reflection
//   The player's car
//   Settings
//   Readings
//   Indicators
//   Inputs
//   Driving

#include "packages/vehicle/vehicle_controller.h"

#include <vector>

#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace vehicle {

// ---- Helpers ----

namespace {

using engine::Log;

constexpr float kKmhPerMetrePerSecond = 3.6f;
constexpr float kRadiansPerDegree = glm::two_pi<float>() / 360.0f;

// Suspension: a spring that bounces at this many hertz under its share of the
// car, damped to this share of critical damping, whatever the car weighs.
constexpr float kSpringFrequency = 1.6f;
// Below 1 the spring still overshoots a little before it settles; at 1 it would return without
// bouncing.
constexpr float kDampingRatio = 0.55f;

// Decelerations in m/s^2 that each wheel asks of its share of the car's mass.
constexpr float kBrakeDeceleration = 8.0f;       // at full brake
// Added on top of whatever the brake pedal asks of the same wheel.
constexpr float kHandbrakeDeceleration = 12.0f;  // rear wheels, enough to lock them
// Applies whenever the applied throttle is exactly 0, which includes a car whose driver has no
// control, so such a car slows down instead of rolling on freely.
constexpr float kCoastDeceleration = 0.6f;       // engine braking off the throttle
// Grip left across the rear wheels while the handbrake holds them.
constexpr float kHandbrakeSideGrip = 0.35f;
// Air drag in newtons per (m/s)^2.
constexpr float kAirDrag = 0.4f;

// Below this speed (km/h) the throttle drives either way; above it, the
// throttle against the rolling direction brakes.
constexpr float kGearChangeSpeed = 1.0f;
// The engine's push fades to nothing over this last stretch (km/h) below the top speed.
constexpr float kSpeedCutBand = 1.0f;
// Reverse gear's share of the engine's push.
constexpr float kReverseShare = 0.5f;

// Steering input units per second the driver's hands move.
constexpr float kSteerRate = 4.0f;
// The steering lock narrows to this share of max_steer_angle at kSteerFadeSpeed km/h and above.
constexpr float kHighSpeedSteerShare = 0.3f;
constexpr float kSteerFadeSpeed = 120.0f;

// A stream prints 0.35 as "0.35", where std::to_string would give "0.350000" in the log messages.
std::string number(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// A setting must be finite and positive (or 0 where that still makes a car).
bool usable(const VehicleController& car, const char* what, float value, float kept, bool zero_ok) {
    // NaN and the infinities fail isfinite. Zero is refused for wheel_radius, which pedals()
    // divides by, and for suspension_distance.
    if (std::isfinite(value) && (value > 0 || (zero_ok && value == 0))) return true;
    Log::error("VehicleController on " + car.name() + ": " + what + " " + number(value) +
               " is not usable; it stays " + number(kept));
    return false;
}

float input(const VehicleController& car, const char* what, float value, float low, float high,
            float kept) {
    // NaN is caught before the clamp, which would let it through into the forces. Infinities need
    // no such test: they clamp to the end of the range.
    if (std::isnan(value)) {
        Log::error("VehicleController on " + car.name() + ": " + what +
                   " must be a number; it stays " + number(kept));
        return kept;
    }
    return std::clamp(value, low, high);
}

// 1 well below the limit, falling to 0 at it.
float below_limit(float limit, float kmh) {
    // With a limit of 160, a speed of 159 or less gives 1, 159.5 gives 0.5, and 160 or more gives
    // 0. The clamp at 0 keeps the engine from pushing backwards above the limit.
    return std::clamp((limit - kmh) / kSpeedCutBand, 0.0f, 1.0f);
}

bool is_front(size_t index) {
    return index == VehicleController::kFrontLeft || index == VehicleController::kFrontRight;
}

}  // namespace

// ---- Reflection ----

void VehicleController::describe(engine::TypeInfo<VehicleController>& t) {
    // Settings and inputs that have a setter are registered with it, so values arriving by name
    // pass the same checks as values set from code.
    t.property<float>("max_engine_torque", &VehicleController::max_engine_torque,
                      &VehicleController::set_max_engine_torque);
    t.property<float>("max_speed", &VehicleController::max_speed,
                      &VehicleController::set_max_speed);
    t.read_only<float>("speed", &VehicleController::speed);
    t.read_only<float>("forward_speed", &VehicleController::forward_speed);
    t.property<int32_t>("indicator", &VehicleController::indicator,
                        &VehicleController::set_indicator);
    t.property<float>("throttle", &VehicleController::throttle, &VehicleController::set_throttle);
    t.property<float>("brake", &VehicleController::brake, &VehicleController::set_brake);
    t.property<float>("steer", &VehicleController::steer, &VehicleController::set_steer);
    t.property<bool>("handbrake", &VehicleController::handbrake, &VehicleController::set_handbrake);
    // Plain fields are registered directly and take effect at the next read: fit_wheels() compares
    // the wheel references with its slots at every physics step.
    t.field("can_control", &VehicleController::can_control);
    t.field("is_player", &VehicleController::is_player);
    t.field("wheel_front_left", &VehicleController::wheel_front_left);
    t.field("wheel_front_right", &VehicleController::wheel_front_right);
    t.field("wheel_rear_left", &VehicleController::wheel_rear_left);
    t.field("wheel_rear_right", &VehicleController::wheel_rear_right);
    t.property<float>("wheel_radius", &VehicleController::wheel_radius,
                      &VehicleController::set_wheel_radius);
    t.property<float>("suspension_distance", &VehicleController::suspension_distance,
                      &VehicleController::set_suspension_distance);
    t.property<float>("max_steer_angle", &VehicleController::max_steer_angle,
                      &VehicleController::set_max_steer_angle);
    t.property<float>("grip", &VehicleController::grip, &VehicleController::set_grip);
    t.read_only<float>("steer_angle", &VehicleController::steer_angle);
    t.read_only<bool>("braking", &VehicleController::braking);
    t.read_only<bool>("reversing", &VehicleController::reversing);
    t.op("indicator_left", &VehicleController::indicator_left);
    t.op("indicator_right", &VehicleController::indicator_right);
    t.op("indicator_all", &VehicleController::indicator_all);
    t.op("indicator_off", &VehicleController::indicator_off);
}

// ---- The player's car ----

namespace {

// Every controller that has gone live, in the order it did: the player's car
// is looked for several times a frame (camera, guide, engine sound), and a
// walk over every component of the world with a cast for each was most of a
// headless frame.
std::vector<VehicleController*>& live_controllers() {
    // A function-local static is built on first use, so the list exists before the first
    // controller registers, whatever the order of static initialisation.
    static std::vector<VehicleController*> live;
    return live;
}

}  // namespace

VehicleController::~VehicleController() {
    // Mirrors awake(), which registers a controller only when it found a world. Leaving the
    // pointer in the list would make active_player() read a destroyed controller.
    if (world_) std::erase(live_controllers(), this);
}

void VehicleController::awake() {
    world_ = engine::World::current_or_null();
    if (world_) live_controllers().push_back(this);
}

VehicleController* VehicleController::active_player() {
    engine::World* world = engine::World::current_or_null();
    if (!world) return nullptr;
    // The list spans worlds, so cars of another world are skipped. Among several that qualify, the
    // one that went live first wins, and disabling it hands the role to the next.
    for (VehicleController* car : live_controllers())
        if (car->world_ == world && car->is_player && car->is_active_and_enabled()) return car;
    return nullptr;
}

// ---- Settings ----

void VehicleController::set_max_engine_torque(float torque) {
    if (usable(*this, "max_engine_torque", torque, max_engine_torque_, true))
        max_engine_torque_ = torque;
}

void VehicleController::set_max_speed(float kmh) {
    if (usable(*this, "max_speed", kmh, max_speed_, true)) max_speed_ = kmh;
}

void VehicleController::set_wheel_radius(float metres) {
    if (usable(*this, "wheel_radius", metres, wheel_radius_, false)) wheel_radius_ = metres;
}

void VehicleController::set_suspension_distance(float metres) {
    if (usable(*this, "suspension_distance", metres, suspension_distance_, false))
        suspension_distance_ = metres;
}

void VehicleController::set_max_steer_angle(float degrees) {
    // Held below 90 degrees, where the front wheels would stand square across the car. Larger
    // values are cut to 89 without an error.
    if (usable(*this, "max_steer_angle", degrees, max_steer_angle_, true))
        max_steer_angle_ = std::min(degrees, 89.0f);
}

void VehicleController::set_grip(float coefficient) {
    if (usable(*this, "grip", coefficient, grip_, true)) grip_ = coefficient;
}

// ---- Readings ----

float VehicleController::speed() const {
    // The held value replaces this reading alone. Driving, braking() and engine_throttle() work
    // from the real forward velocity, so holding a reading does not change how the car moves.
    if (held_speed_) return *held_speed_;
    const engine::RigidBody* body = get_component<engine::RigidBody>();
    // Length of the whole velocity, so sliding sideways and falling count too, unlike in
    // forward_speed().
    return body ? glm::length(body->velocity()) * kKmhPerMetrePerSecond : 0.0f;
}

float VehicleController::forward_speed() const {
    const engine::RigidBody* body = get_component<engine::RigidBody>();
    if (!body) return 0;
    // The projection on the heading drops sideways motion: a car sliding exactly sideways reads 0
    // here while speed() does not.
    return glm::dot(body->velocity(), transform().forward()) * kKmhPerMetrePerSecond;
}

void VehicleController::hold_speed_reading(float kmh) {
    if (!std::isfinite(kmh) || kmh < 0) {
        Log::error("VehicleController on " + name() +
                   ": a held speed reading must be 0 or more, not " + number(kmh));
        return;
    }
    held_speed_ = kmh;
}

float VehicleController::steer_angle() const {
    return front_angle_ / kRadiansPerDegree;
}

const RaycastWheel* VehicleController::wheel(WheelIndex index) const {
    // The pointer leads into slots_, so it lives no longer than the controller, and the wheel
    // behind it is reset when the slot's object changes.
    if (index >= kWheelCount || !slots_[index].used) return nullptr;
    return &slots_[index].wheel;
}

// ---- Indicators ----

void VehicleController::set_indicator(int32_t state) {
    // The state arrives as a plain integer, so the range is checked here before it can reach the
    // blink logic.
    if (state < kIndicatorOff || state > kIndicatorAll) {
        Log::error("VehicleController on " + name() + ": indicator " + std::to_string(state) +
                   " is not 0 (off), 1 (right), 2 (left) or 3 (all); it stays " +
                   std::to_string(indicator_));
        return;
    }
    switch_indicator(state);
}

void VehicleController::indicator_left() {
    // Compares with the exact state: pressing left while all indicators blink switches to left,
    // and a second press turns it off.
    switch_indicator(indicator_ == kIndicatorLeft ? kIndicatorOff : kIndicatorLeft);
}

void VehicleController::indicator_right() {
    switch_indicator(indicator_ == kIndicatorRight ? kIndicatorOff : kIndicatorRight);
}

void VehicleController::indicator_all() {
    switch_indicator(indicator_ == kIndicatorAll ? kIndicatorOff : kIndicatorAll);
}

void VehicleController::switch_indicator(int32_t state) {
    // Setting the same state again must not move indicator_since_, or a script that repeats it
    // each frame would hold the lamps in the lit half for good.
    if (state == indicator_) return;
    indicator_ = state;
    indicator_since_ = engine::Time::time();
}

bool VehicleController::indicator_lit(int32_t side) const {
    if (indicator_ != side && indicator_ != kIndicatorAll) return false;
    // Needed for a side of kIndicatorOff, which passes the test above when the indicator is off
    // and would otherwise blink.
    if (indicator_ == kIndicatorOff) return false;
    const double period = 1.0 / kIndicatorHz;
    const double since = engine::Time::time() - indicator_since_ + engine::kTimeEpsilon;
    // At 1.5 Hz a period is about 0.667 s and its lit half 0.333 s: 0.2 s after the switch the
    // lamp is lit, at 0.5 s dark, and at 0.8 s lit again, 0.133 s into the second period.
    return std::fmod(since, period) < period / 2;
}

// ---- Inputs ----

void VehicleController::set_throttle(float value) {
    throttle_ = input(*this, "throttle", value, -1, 1, throttle_);
}

void VehicleController::set_brake(float value) {
    brake_ = input(*this, "brake", value, 0, 1, brake_);
}

void VehicleController::set_steer(float value) {
    steer_ = input(*this, "steer", value, -1, 1, steer_);
}

// Leaves steering_ alone, so the front wheels swing back to centre at the usual rate instead of
// snapping straight.
void VehicleController::release_inputs() {
    throttle_ = 0;
    brake_ = 0;
    steer_ = 0;
    handbrake_ = false;
}

bool VehicleController::has_input() const {
    // Decides whether a sleeping body is woken. Brake and handbrake are left out because they have
    // nothing to do on a car at rest. The steering_ term ignores can_control, so the body stays
    // awake until the wheels have turned back to centre.
    return (can_control && (throttle_ != 0 || steer_ != 0)) || steering_ != 0;
}

// ---- Driving ----

engine::Ref<engine::GameObject> VehicleController::wheel_ref(size_t index) const {
    switch (index) {
        case kFrontLeft:
            return wheel_front_left;
        case kFrontRight:
            return wheel_front_right;
        case kRearLeft:
            return wheel_rear_left;
        default:
            return wheel_rear_right;
    }
}

// Runs at every physics step, but reads a wheel's pose only when its slot changes. That matters
// because place_wheel_visuals() moves the same objects: reading them again each step would take
// the compressed, steered pose for the rest pose.
void VehicleController::fit_wheels() {
    const glm::vec3 root = transform().position();
    const glm::quat to_car = glm::inverse(transform().rotation());
    bool any = false;
    for (size_t i = 0; i < kWheelCount; ++i) {
        Slot& slot = slots_[i];
        engine::GameObject* object = wheel_ref(i).get();
        // Counted before the early continue below, so wheels that are already fitted keep the
        // warning from firing.
        any = any || object;
        // The used flag is compared as well, so a slot whose reference now reads null while still
        // marked as used is cleared rather than skipped.
        if (object == slot.object.get() && slot.used == (object != nullptr)) continue;
        slot = Slot{};
        slot.object = object;
        slot.used = object != nullptr;
        if (!object) continue;
        // Stored in the car's own frame, with the car's position and rotation taken out, so it
        // holds wherever the car goes.
        slot.plan.rest_position = to_car * (object->transform().position() - root);
        slot.plan.rest_rotation = to_car * object->transform().rotation();
    }
    if (!any && !warned_no_wheels_) {
        warned_no_wheels_ = true;
        Log::warning("VehicleController on " + name() +
                     ": no wheel objects are set; the car cannot drive");
    }
}

void VehicleController::fixed_update() {
    // Comes before the body checks, so the rest poses are taken even while the car has no body or
    // a kinematic one.
    fit_wheels();
    engine::RigidBody* body = get_component<engine::RigidBody>();
    if (!body) {
        if (!warned_no_body_)
            Log::warning("VehicleController on " + name() + ": there is no RigidBody on " +
                         game_object().path() + "; the car cannot drive");
        warned_no_body_ = true;
        return;
    }
    // Forces do not move a kinematic body, so there is nothing to drive.
    if (body->is_kinematic()) return;
    if (btRigidBody* bullet = body->bullet_body()) drive(*body, *bullet);
}

void VehicleController::steer_towards_input(float dt, float kmh) {
    const float wanted = can_control ? steer_ : 0.0f;
    const float step = kSteerRate * dt;
    // Moves steering_ towards the wanted value by at most one step and lands on it exactly, with
    // no overshoot. With a step of 0.02 s the change is at most 0.08, so centre to full lock takes
    // 13 steps.
    steering_ = std::clamp(wanted, steering_ - step, steering_ + step);
    front_angle_ = steering_ * steer_lock(kmh) * kRadiansPerDegree;
}

float VehicleController::steer_lock(float kmh) const {
    const float fade = std::clamp(std::abs(kmh) / kSteerFadeSpeed, 0.0f, 1.0f);
    // With a lock of 30 degrees: 30 at standstill, 30 * 0.65 = 19.5 at 60 km/h, and 9 from 120
    // km/h up.
    return max_steer_angle_ * (1.0f + (kHighSpeedSteerShare - 1.0f) * fade);
}

VehicleController::Pedals VehicleController::pedals(float kmh) const {
    Pedals p;
    p.throttle = can_control ? throttle_ : 0.0f;
    p.brake = can_control ? brake_ : 0.0f;
    // Torque through the gearing, divided by the wheel radius, gives newtons at the road: 2000 * 5
    // / 0.35 is about 28571.
    const float engine_push = max_engine_torque_ * kGearRatio / wheel_radius_;
    if (brakes_against(p.throttle, kmh)) {
        // Full reverse throttle at 30 km/h forward becomes full brake and no push. The larger of
        // pedal and throttle counts, so the two together never exceed 1.
        p.brake = std::max(p.brake, std::abs(p.throttle));
    } else if (p.throttle > 0) {
        p.push = p.throttle * engine_push * below_limit(max_speed_, kmh);
    } else if (p.throttle < 0) {
        // The throttle is negative, so the push is too. The speed is negated because below_limit()
        // expects it to grow towards the limit: at -19.5 km/h half of the reverse push is left.
        p.push = p.throttle * engine_push * kReverseShare * below_limit(kMaxReverseSpeed, -kmh);
    }
    return p;
}

bool VehicleController::brakes_against(float throttle, float kmh) {
    // Between -1 and 1 km/h neither test holds, so a car braked to near standstill goes over to
    // driving the other way under the same throttle.
    return (throttle > 0 && kmh < -kGearChangeSpeed) || (throttle < 0 && kmh > kGearChangeSpeed);
}

float VehicleController::engine_throttle() const {
    // The fade near top speed is not included: at full throttle this stays 1 even when the push
    // has dropped to 0.
    if (!can_control || brakes_against(throttle_, forward_speed())) return 0;
    return throttle_;
}

bool VehicleController::braking() const {
    // Asks the same pedals() that drive() uses, so the lamps agree with the forces. The handbrake
    // and coasting are added later, in command_for(), and do not count here.
    return pedals(forward_speed()).brake > 0;
}

WheelSetup VehicleController::wheel_setup(float mass_share) const {
    WheelSetup plan;
    plan.radius = wheel_radius_;
    plan.suspension_distance = suspension_distance_;
    const float omega = glm::two_pi<float>() * kSpringFrequency;
    // Stiffness and damping scale with the mass carried, which keeps the ride the same for light
    // and heavy cars. For 300 kg on a wheel, omega is about 10.05, the spring about 30300 N/m and
    // the damper about 3320 N s/m.
    plan.spring = mass_share * omega * omega;
    plan.damper = 2.0f * kDampingRatio * omega * mass_share;
    plan.grip = grip_;
    return plan;
}

WheelCommand VehicleController::command_for(size_t index, const Pedals& pedals, int wheels,
                                            float mass_share) const {
    WheelCommand command;
    command.steer_angle = is_front(index) ? front_angle_ : 0.0f;
    // Split evenly over the wheels in use, so a car with a missing wheel still gets the whole
    // push.
    command.drive_force = pedals.push / static_cast<float>(wheels);
    float deceleration = pedals.brake * kBrakeDeceleration;
    if (pedals.throttle == 0) deceleration += kCoastDeceleration;
    if (can_control && handbrake_ && !is_front(index)) {
        deceleration += kHandbrakeDeceleration;
        command.side_grip = kHandbrakeSideGrip;
    }
    // Deceleration times the mass share gives newtons: with 300 kg on a wheel, full brake under a
    // light forward throttle asks 8 * 300 = 2400, and the handbrake alone asks (0.6 + 12) * 300 =
    // 3780 of a rear wheel.
    command.brake_force = deceleration * mass_share;
    return command;
}

void VehicleController::drive(engine::RigidBody& body, btRigidBody& bullet) {
    // Read before steer_towards_input() changes steering_, so the step that brings the wheels back
    // to centre still runs.
    const bool input_now = has_input();
    // A car at rest sleeps; the driver wakes it.
    if (!bullet.isActive() && !input_now) return;
    if (input_now) bullet.activate();
    int wheels = 0;
    for (const Slot& slot : slots_) wheels += slot.used ? 1 : 0;
    engine::World& world = *game_object().scene()->world();
    const float dt = world.time_state().fixed_delta_time;
    // Must come before the division by wheels below. The negated comparison also turns away a step
    // time that is NaN.
    if (wheels == 0 || !(dt > 0)) return;

    ChassisState chassis;
    chassis.position = transform().position();
    chassis.rotation = transform().rotation();
    chassis.velocity = engine::to_glm(bullet.getLinearVelocity());
    chassis.angular_velocity = engine::to_glm(bullet.getAngularVelocity());
    // Each wheel in use carries an equal part of the mass, so the springs together hold the whole
    // car even when fewer than four are set: 1200 kg is 300 each on four wheels, 400 on three.
    chassis.mass_share = body.mass() / static_cast<float>(wheels);
    chassis.dt = dt;
    const float kmh =
        glm::dot(chassis.velocity, chassis.rotation * glm::vec3(0, 0, 1)) * kKmhPerMetrePerSecond;
    // Sets front_angle_, which command_for() reads in the loop below, so it has to run before it.
    steer_towards_input(dt, kmh);
    const Pedals now = pedals(kmh);

    // Built afresh at every step, so a changed radius, suspension or grip works from the next step
    // on. The loop then swaps in each wheel's own rest pose.
    WheelSetup plan = wheel_setup(chassis.mass_share);
    engine::PhysicsWorld& physics = engine::PhysicsWorld::of(world);
    for (size_t i = 0; i < kWheelCount; ++i) {
        Slot& slot = slots_[i];
        if (!slot.used) continue;
        plan.rest_position = slot.plan.rest_position;
        plan.rest_rotation = slot.plan.rest_rotation;
        slot.wheel.step(plan, command_for(i, now, wheels, chassis.mass_share), chassis, physics,
                        body, bullet);
    }
    // Speed times velocity makes the drag grow with the square of the speed and point against the
    // motion: 0.4 * 30 * 30 = 360 N at 30 m/s. At standstill it is zero, with no direction to
    // normalise.
    const glm::vec3 drag = -kAirDrag * glm::length(chassis.velocity) * chassis.velocity;
    bullet.applyCentralForce(engine::to_bt(drag));
}

void VehicleController::late_update() {
    place_wheel_visuals();
}

void VehicleController::place_wheel_visuals() {
    const glm::vec3 root = transform().position();
    const glm::quat turn = transform().rotation();
    for (Slot& slot : slots_) {
        // Uses the object the slot was fitted to, not the current wheel field, so a newly assigned
        // object is not moved before fit_wheels() has read its rest pose.
        engine::GameObject* object = slot.object.get();
        if (!slot.used || !object) continue;
        // Turns the wheel's place from the car's frame back into the world, the reverse of what
        // fit_wheels() did, using the car's current pose.
        object->transform().set_position(root + turn * slot.wheel.visual_position(slot.plan));
        object->transform().set_rotation(turn * slot.wheel.visual_rotation(slot.plan));
    }
}

}  // namespace vehicle
