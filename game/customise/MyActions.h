#pragma once
// The game's notifications, for whatever wants to hear of them (sounds,
// analytics, achievements). The shop raises the two purchase ones; nothing
// listens to any of them yet.

#include <cstddef>

#include "game/customise/ActionNotification.h"

struct MyActions {
    // The shop.
    static inline ActionNotification PurchaseSuccess;
    static inline ActionNotification PurchaseFail;
    static inline ActionNotification NotEnoughCoins;
    static inline ActionNotification CoinsEarned;
    static inline ActionNotification CoinsSpent;
    static inline ActionNotification ShopOpened;
    static inline ActionNotification ShopClosed;
    static inline ActionNotification CarSelected;
    static inline ActionNotification CarBought;
    // The garage.
    static inline ActionNotification GarageOpened;
    static inline ActionNotification GarageClosed;
    static inline ActionNotification ColorSelected;
    static inline ActionNotification TextureSelected;
    static inline ActionNotification RimSelected;
    static inline ActionNotification RimColorSelected;
    static inline ActionNotification WindowColorSelected;
    static inline ActionNotification PlateChanged;
    static inline ActionNotification PlateStyleChanged;
    // A level.
    static inline ActionNotification LevelStarted;
    static inline ActionNotification LevelCompleted;
    static inline ActionNotification LevelFailed;
    static inline ActionNotification LevelRestarted;
    static inline ActionNotification NextLevel;
    static inline ActionNotification GamePaused;
    static inline ActionNotification GameResumed;
    static inline ActionNotification BackToMenu;
    static inline ActionNotification CheckpointPassed;
    static inline ActionNotification CarParked;
    static inline ActionNotification ObstacleHit;
    static inline ActionNotification RuleFollowed;
    static inline ActionNotification RuleBroken;
    static inline ActionNotification IndicatorChanged;
    static inline ActionNotification CameraChanged;
    static inline ActionNotification ControlsChanged;
    // The menu and the settings.
    static inline ActionNotification SettingsOpened;
    static inline ActionNotification QualityChanged;
    static inline ActionNotification MusicToggled;
    static inline ActionNotification SoundToggled;
    static inline ActionNotification ExitAsked;
    static inline ActionNotification PrivacyAccepted;
    // Rewards and advertising.
    static inline ActionNotification RewardClaimed;
    static inline ActionNotification RewardedAdWatched;
    static inline ActionNotification InterstitialShown;

    static constexpr size_t kCount = 43;
    // Every one of them, for clearing them all.
    static ActionNotification* const all[kCount];
    static void clear_all();
};
