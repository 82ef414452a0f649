#pragma once
// Makes the rule components of the player's car known to the reflection by name.

void register_rules_types();
