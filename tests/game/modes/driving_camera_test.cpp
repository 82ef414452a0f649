// Every driving scene's camera starts at the near view that the view buttons
// and the mode managers set: the level tools write the scenes with it, and a
// scene made for another near view is caught here.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "game/modes/cameraas.h"

namespace {

const char* const kScenes[] = {"Driving", "City", "Driving School", "Parking", "Free"};

class DrivingCamera : public ::testing::TestWithParam<const char*> {};

TEST_P(DrivingCamera, StartsAtTheNearView) {
    const std::filesystem::path file = std::filesystem::path(CARGAME_SOURCE_DIR) / "content" /
                                       "scenes" / (std::string(GetParam()) + ".json");
    std::ifstream in(file);
    const nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(scene.is_discarded()) << file;
    const nlohmann::json* fields = nullptr;
    for (const auto& object : scene["objects"])
        if (object.value("name", "") == "Driving Camera")
            for (const auto& component : object["components"])
                if (component["type"] == "VehicleCamera") fields = &component["fields"];
    ASSERT_NE(fields, nullptr) << file << " has no driving camera";
    EXPECT_EQ((*fields)["distance"].get<float>(), cameraas::kNearDistance);
    EXPECT_EQ((*fields)["height"].get<float>(), cameraas::kNearHeight);
}

INSTANTIATE_TEST_SUITE_P(ShippedScenes, DrivingCamera, ::testing::ValuesIn(kScenes));

}  // namespace
