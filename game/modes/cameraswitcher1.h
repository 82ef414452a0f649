#pragma once
// The camera switcher of car 1's camera button.

#include "game/modes/CameraSwitcher.h"

class cameraswitcher1 : public CameraSwitcher {
    ENGINE_COMPONENT(cameraswitcher1, CameraSwitcher)
};
