#pragma once
// The camera switcher of car 2's camera button.

#include "game/modes/CameraSwitcher.h"

class cameraswitcher2 : public CameraSwitcher {
    ENGINE_COMPONENT(cameraswitcher2, CameraSwitcher)
};
