#pragma once
// The camera switcher of car 0's camera button.

#include "game/modes/CameraSwitcher.h"

class cameraswitcher : public CameraSwitcher {
    ENGINE_COMPONENT(cameraswitcher, CameraSwitcher)
};
