/*
 * Calls engine::class_of for each of the package's component classes. The results are dropped, as
 * the calls are made for their effect of making the classes known. A class added to the list also
 * needs its header among the includes.
 */
#include "packages/vehicle/vehicle_types.h"

#include "packages/vehicle/autopilot.h"
#include "packages/vehicle/steering_wheel.h"
#include "packages/vehicle/tilt_steering.h"
#include "packages/vehicle/vehicle_camera.h"
#include "packages/vehicle/vehicle_control_canvas.h"
#include "packages/vehicle/vehicle_controller.h"
#include "packages/vehicle/vehicle_dashboard.h"
#include "packages/vehicle/vehicle_engine_sound.h"
#include "packages/vehicle/vehicle_lamps.h"

namespace vehicle {

void register_types() {
    engine::class_of<VehicleController>();
    engine::class_of<Autopilot>();
    engine::class_of<VehicleCamera>();
    engine::class_of<VehicleControlCanvas>();
    engine::class_of<VehicleEngineSound>();
    engine::class_of<VehicleDashboard>();
    engine::class_of<VehicleLamps>();
    engine::class_of<SteeringWheel>();
    engine::class_of<TiltSteering>();
}

}  // namespace vehicle
