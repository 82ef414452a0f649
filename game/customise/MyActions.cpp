/*
 * Lists the notifications in one table so that clear_all can empty them in a single pass.
 */
#include "game/customise/MyActions.h"

// A new notification needs an entry here and a higher kCount. Too many entries do not compile, but
// too few leave null pointers at the end, which clear_all would follow.
MyActions::Notification* const MyActions::all[kCount] = {
    &PurchaseSuccess, &PurchaseFail,      &NotEnoughCoins,    &CoinsEarned,
    &CoinsSpent,      &ShopOpened,        &ShopClosed,        &CarSelected,
    &CarBought,       &GarageOpened,      &GarageClosed,      &ColorSelected,
    &TextureSelected, &RimSelected,       &RimColorSelected,  &WindowColorSelected,
    &PlateChanged,    &PlateStyleChanged, &LevelStarted,      &LevelCompleted,
    &LevelFailed,     &LevelRestarted,    &NextLevel,         &GamePaused,
    &GameResumed,     &BackToMenu,        &CheckpointPassed,  &CarParked,
    &ObstacleHit,     &RuleFollowed,      &RuleBroken,        &IndicatorChanged,
    &CameraChanged,   &ControlsChanged,   &SettingsOpened,    &QualityChanged,
    &MusicToggled,    &SoundToggled,      &ExitAsked,         &PrivacyAccepted,
    &RewardClaimed,   &RewardedAdWatched, &InterstitialShown,
};

void MyActions::clear_all() {
    for (Notification* n : all) n->clear();
}
