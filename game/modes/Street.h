#pragma once
// One street of a town as the level tools lay it out: its centre line from
// one end to the other, on the road's surface. It carries a lane each way.

#include <glm/vec3.hpp>

#include "engine/core/value_type.h"

struct Street {
    static constexpr const char* kTypeName = "Street";
    static void describe(engine::RecordInfo<Street>& r);

    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
};
