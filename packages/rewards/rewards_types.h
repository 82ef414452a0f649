#pragma once
// Makes the rewards package's classes known by name (content files, the QA console).

namespace rewards {

void register_types();

}  // namespace rewards
