#pragma once
// The game's notifications, for whatever wants to hear of them (sounds,
// analytics, achievements). The shop raises the two purchase ones; nothing
// listens to any of them yet.

#include <cstddef>

#include "engine/core/notification.h"

struct MyActions {
    using Notification = engine::Notification<>;

    // The shop.
    static inline Notification PurchaseSuccess;
    static inline Notification PurchaseFail;
    static inline Notification NotEnoughCoins;
    static inline Notification CoinsEarned;
    static inline Notification CoinsSpent;
    static inline Notification ShopOpened;
    static inline Notification ShopClosed;
    static inline Notification CarSelected;
    static inline Notification CarBought;
    // The garage.
    static inline Notification GarageOpened;
    static inline Notification GarageClosed;
    static inline Notification ColorSelected;
    static inline Notification TextureSelected;
    static inline Notification RimSelected;
    static inline Notification RimColorSelected;
    static inline Notification WindowColorSelected;
    static inline Notification PlateChanged;
    static inline Notification PlateStyleChanged;
    // A level.
    static inline Notification LevelStarted;
    static inline Notification LevelCompleted;
    static inline Notification LevelFailed;
    static inline Notification LevelRestarted;
    static inline Notification NextLevel;
    static inline Notification GamePaused;
    static inline Notification GameResumed;
    static inline Notification BackToMenu;
    static inline Notification CheckpointPassed;
    static inline Notification CarParked;
    static inline Notification ObstacleHit;
    static inline Notification RuleFollowed;
    static inline Notification RuleBroken;
    static inline Notification IndicatorChanged;
    static inline Notification CameraChanged;
    static inline Notification ControlsChanged;
    // The menu and the settings.
    static inline Notification SettingsOpened;
    static inline Notification QualityChanged;
    static inline Notification MusicToggled;
    static inline Notification SoundToggled;
    static inline Notification ExitAsked;
    static inline Notification PrivacyAccepted;
    // Rewards and advertising.
    static inline Notification RewardClaimed;
    static inline Notification RewardedAdWatched;
    static inline Notification InterstitialShown;

    static constexpr size_t kCount = 43;
    // Every one of them, for clearing them all.
    static Notification* const all[kCount];
    static void clear_all();
};
