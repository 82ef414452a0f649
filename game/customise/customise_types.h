#pragma once
// Makes the garage's and the shop's components known to the reflection by
// name, and clears what they keep for the run.

void register_customise_types();
// The single instances, the plate managers that live for the run, the
// purchase flag and the notifications' listeners, as at launch.
void reset_customise_statics();
