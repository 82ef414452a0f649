#pragma once
// The camera switcher of car 3's camera button.

#include "game/modes/CameraSwitcher.h"

class cameraswitcher3 : public CameraSwitcher {
    ENGINE_COMPONENT(cameraswitcher3, CameraSwitcher)
};
