#pragma once
// Makes the vehicle package's classes known by name (content files, the QA console).

namespace vehicle {

void register_types();

}  // namespace vehicle
