/*
 * Opens controllers as SDL announces them and routes their events to the ControllerState in Input
 * that carries the same SDL instance id. Adding a device records its handle in open_ and gives
 * Input a state read from the hardware; later axis, button and sensor events change that state,
 * and removal closes the handle and erases both entries. SDL's controller subsystem has to outlive
 * this object, because the destructor closes the handles still open.
 */
#include "engine/window/game_controllers.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <string>

#include "engine/core/log.h"
#include "engine/input/input.h"

namespace engine {

namespace {

struct ButtonMap {
    SDL_GameControllerButton sdl;
    PadButton pad;
};

// The size is the engine's own button count: more rows than that do not compile, while fewer do
// and leave zeroed entries, which would match SDL's A button.
constexpr std::array<ButtonMap, kPadButtonCount> kButtons = {{
    {SDL_CONTROLLER_BUTTON_A, PadButton::South},
    {SDL_CONTROLLER_BUTTON_B, PadButton::East},
    {SDL_CONTROLLER_BUTTON_X, PadButton::West},
    {SDL_CONTROLLER_BUTTON_Y, PadButton::North},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButton::LeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadButton::RightShoulder},
    {SDL_CONTROLLER_BUTTON_BACK, PadButton::Back},
    {SDL_CONTROLLER_BUTTON_START, PadButton::Start},
}};

// SDL's axes run from -32768 to 32767; the input's from -1 to 1 (triggers 0 to 1).
float axis_value(int16_t raw) {
    // The negative end reaches one step further than the positive: -32768 / 32767 is just below
    // -1, and the clamp brings it back to -1.
    return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
}

// An axis that is not listed, such as the right stick's, leaves the state as it was.
void write_axis(ControllerState& state, int axis, int16_t raw) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            state.left_x = axis_value(raw);
            break;
        case SDL_CONTROLLER_AXIS_LEFTY:
            state.left_y = axis_value(raw);
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            state.left_trigger = axis_value(raw);
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            state.right_trigger = axis_value(raw);
            break;
        default:
            break;
    }
}

// A button without a row in kButtons, such as the d-pad's, matches nothing and changes nothing.
void write_button(ControllerState& state, int button, bool down) {
    for (const ButtonMap& b : kButtons)
        if (b.sdl == button) state.buttons.set(static_cast<size_t>(b.pad), down);
}

// Tilting the controller steers in the tilt scheme: its accelerometer is
// switched on where it has one (it sends nothing until then).
bool enable_accelerometer(SDL_GameController* pad) {
    // Both calls must succeed: a sensor that is present but refuses to switch on is reported as no
    // accelerometer.
    return SDL_GameControllerHasSensor(pad, SDL_SENSOR_ACCEL) &&
           SDL_GameControllerSetSensorEnabled(pad, SDL_SENSOR_ACCEL, SDL_TRUE) == 0;
}

// Readings from other sensors, such as a gyroscope, are dropped so that they do not overwrite the
// acceleration.
void write_sensor(ControllerState& state, const SDL_ControllerSensorEvent& event) {
    if (event.sensor != SDL_SENSOR_ACCEL) return;
    state.acceleration = {event.data[0], event.data[1], event.data[2]};
}

// What the device holds when it comes, so a trigger already pressed counts.
ControllerState read_state(SDL_GameController* pad, int32_t id) {
    ControllerState state;
    state.id = id;
    state.has_accelerometer = enable_accelerometer(pad);
    for (int axis : {SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY,
                     SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT})
        write_axis(state, axis,
                   SDL_GameControllerGetAxis(pad, static_cast<SDL_GameControllerAxis>(axis)));
    for (const ButtonMap& b : kButtons)
        state.buttons.set(static_cast<size_t>(b.pad), SDL_GameControllerGetButton(pad, b.sdl) != 0);
    return state;
}

}  // namespace

GameControllers::~GameControllers() {
    for (auto& [id, pad] : open_) SDL_GameControllerClose(pad);
}

// A controller event counts as handled even when no state has its id, for instance after the
// device failed to open, so the caller does not try it as something else.
bool GameControllers::handle(const SDL_Event& event, Input& input) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // For this event `which` is a device index; in all the other controller events here it
            // is the instance id.
            add(event.cdevice.which, input);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            remove(event.cdevice.which, input);
            return true;
        case SDL_CONTROLLERAXISMOTION:
            if (ControllerState* state = input.controller(event.caxis.which))
                write_axis(*state, event.caxis.axis, event.caxis.value);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (ControllerState* state = input.controller(event.cbutton.which))
                write_button(*state, event.cbutton.button, event.cbutton.state == SDL_PRESSED);
            return true;
        case SDL_CONTROLLERSENSORUPDATE:
            if (ControllerState* state = input.controller(event.csensor.which))
                write_sensor(*state, event.csensor);
            return true;
        default:
            return false;
    }
}

void GameControllers::add(int device_index, Input& input) {
    SDL_GameController* pad = SDL_GameControllerOpen(device_index);
    if (!pad) {
        Log::warning(std::string("A game controller was plugged in but cannot be opened: ") +
                     SDL_GetError());
        return;
    }
    // Device indices shift as controllers come and go, so everything after the opening goes by the
    // instance id, which stays with the device while it is connected.
    const int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    // SDL announces a device present at start-up once more: keep one entry.
    if (input.controller(id)) {
        // SDL counts the opens of a device, so this close only undoes the one above and the handle
        // already in open_ stays valid.
        SDL_GameControllerClose(pad);
        return;
    }
    open_.emplace_back(id, pad);
    input.controllers().push_back(read_state(pad, id));
    const char* name = SDL_GameControllerName(pad);
    Log::info(std::string("Game controller connected: ") + (name ? name : "unnamed") +
              (input.controllers().back().has_accelerometer ? ", with an accelerometer" : ""));
}

// The handle and the state go together. An id that is not in open_ returns early, with nothing
// closed and nothing logged.
void GameControllers::remove(int32_t id, Input& input) {
    auto it =
        std::find_if(open_.begin(), open_.end(), [id](const auto& p) { return p.first == id; });
    if (it == open_.end()) return;
    SDL_GameControllerClose(it->second);
    open_.erase(it);
    auto& states = input.controllers();
    std::erase_if(states, [id](const ControllerState& s) { return s.id == id; });
    Log::info("Game controller disconnected");
}

}  // namespace engine
