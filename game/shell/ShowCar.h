#pragma once
// The cars of the menu are for show only: their rule components (the
// parking, driving-school and city ones, which every car carries) are
// destroyed there. The rules live in a layer the menu does not see, so they
// are found by class name.

#include <initializer_list>

namespace engine {
class GameObject;
}

struct ShowCar {
    static constexpr const char* kParkingRule = "parking_Collision";
    static constexpr const char* kDrivingSchoolRule = "Driving_school_collision";
    static constexpr const char* kCityRule = "car_drivig_colision";

    // Destroys the component of each named class on the car, in this order;
    // a class the car does not carry (or the game does not know) is skipped.
    static void strip_rules(engine::GameObject& car,
                            std::initializer_list<const char*> rule_classes);
};
