#pragma once
// Makes the advertising components known to the reflection by name.

void register_ads_types();
