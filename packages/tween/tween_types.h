#pragma once
// Makes the tween package's classes known by name (content files, the QA console).

namespace tween {

void register_types();

}  // namespace tween
