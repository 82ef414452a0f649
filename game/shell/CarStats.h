#pragma once
// One car of the showroom: its name and, per stat bar of the panel, the bar
// image and the fill (0 to 1) it shows for this car.

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/value_type.h"

namespace engine {
class Image;
}

struct CarStats {
    static constexpr const char* kTypeName = "CarStats";
    static void describe(engine::RecordInfo<CarStats>& r);

    // Shown by the panel's own label; the showroom does not read it.
    std::string CarName;
    std::vector<engine::Ref<engine::Image>> CarStatsFillImg;
    std::vector<float> Stats;
};
