/*
 * Registers the customisation components with the engine's reflection and puts their static state
 * back. The two functions are independent: one names each component type in a class_of call, the
 * other clears state that lives outside the objects and so is not cleared by destroying them. Some
 * statics are assigned here directly, while the plate managers and the notifications are cleared
 * through functions of their own.
 */
#include "game/customise/customise_types.h"

#include "game/customise/AlphabetLoader.h"
#include "game/customise/AlphabetLoader1.h"
#include "game/customise/AlphabetLoader2.h"
#include "game/customise/AlphabetLoader3.h"
#include "game/customise/AlphabetLoader4.h"
#include "game/customise/AlphabetLoader5.h"
#include "game/customise/AlphabetManager.h"
#include "game/customise/AlphabetManager1.h"
#include "game/customise/AlphabetManager2.h"
#include "game/customise/AlphabetManager3.h"
#include "game/customise/AlphabetManager4.h"
#include "game/customise/AlphabetManager5.h"
#include "game/customise/AlphabetManager6.h"
#include "game/customise/MyActions.h"
#include "game/customise/PremiumSwatch.h"
#include "game/customise/RimsColor.h"
#include "game/customise/RimsColorLoader.h"
#include "game/customise/Set_Color.h"
#include "game/customise/Set_Windows_Color_set.h"
#include "game/customise/ShopBalanceText.h"
#include "game/customise/ShopLoadout.h"
#include "game/customise/T_Color.h"
#include "game/customise/T_ColorSelection.h"
#include "game/customise/T_RingSelection.h"
#include "game/customise/T_Rings.h"
#include "game/customise/T_Shop.h"
#include "game/customise/T_TextureSelection.h"
#include "game/customise/T_Textures.h"
#include "game/customise/VehicleLoader.h"
#include "game/customise/VehicleSelect.h"
#include "game/customise/set_rims_colors.h"

// The list is kept by hand, so a new component type needs its own line. Numbered classes such as
// AlphabetManager1 are separate types, and registering one does not cover its siblings.
void register_customise_types() {
    engine::class_of<Set_Color>();
    engine::class_of<set_rims_colors>();
    engine::class_of<Set_Windows_Color_set>();
    engine::class_of<RimsColor>();
    engine::class_of<RimsColorLoader>();
    engine::class_of<T_Color>();
    engine::class_of<T_ColorSelection>();
    engine::class_of<T_Textures>();
    engine::class_of<T_TextureSelection>();
    engine::class_of<AlphabetManager>();
    engine::class_of<AlphabetManager1>();
    engine::class_of<AlphabetManager2>();
    engine::class_of<AlphabetManager3>();
    engine::class_of<AlphabetManager4>();
    engine::class_of<AlphabetManager5>();
    engine::class_of<AlphabetManager6>();
    engine::class_of<AlphabetLoader>();
    engine::class_of<AlphabetLoader1>();
    engine::class_of<AlphabetLoader2>();
    engine::class_of<AlphabetLoader3>();
    engine::class_of<AlphabetLoader4>();
    engine::class_of<AlphabetLoader5>();
    engine::class_of<VehicleSelect>();
    engine::class_of<T_Shop>();
    engine::class_of<T_Rings>();
    engine::class_of<T_RingSelection>();
    engine::class_of<VehicleLoader>();
    engine::class_of<ShopLoadout>();
    engine::class_of<PremiumSwatch>();
    engine::class_of<ShopBalanceText>();
}

// Static members keep their value until something assigns them. A component that gains a static
// instance or flag needs a line here, or the old value is still there after the reset.
void reset_customise_statics() {
    T_Color::instance = nullptr;
    T_ColorSelection::instance = nullptr;
    T_Textures::instance = nullptr;
    T_TextureSelection::instance = nullptr;
    T_Rings::instance = nullptr;
    // A colour sale in T_Shop only ever sets this flag to true, so without this line an earlier
    // purchase would still count after the reset.
    T_Shop::purchaseDone = false;
    LetterSetManager::reset_instances();
    // Drops the listeners, so a later purchase notice from T_Shop or VehicleSelect does not reach
    // those added before the reset.
    MyActions::clear_all();
}
