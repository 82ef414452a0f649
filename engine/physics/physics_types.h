#pragma once
// Makes the physics classes known by name (content files, the QA console).

namespace engine {

void register_physics_types();

}  // namespace engine
