#pragma once
// The camera switcher of car 4's camera button.

#include "game/modes/CameraSwitcher.h"

class cameraswitcher4 : public CameraSwitcher {
    ENGINE_COMPONENT(cameraswitcher4, CameraSwitcher)
};
