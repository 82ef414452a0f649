#pragma once
// Every key the game keeps in the preference store, in one place. Keys are
// case-sensitive and spelled exactly as saved games have them. Composed keys
// join decimal numbers (no leading zeros, no separators) and fixed texts.

#include <cstdint>
#include <string>

struct PrefKeys {
    // Coins and first run.
    static constexpr const char* UserMoney = "UserMoney";
    static constexpr const char* GamePlayFirstTime = "GamePlayFirstTime";
    static constexpr const char* claim = "claim";
    static constexpr const char* vf = "vf";
    static constexpr const char* SelectedThing = "SelectedThing";

    // Level progress of the three modes: the level chosen, the highest open.
    static constexpr const char* CurrentLevelParkingMode = "CurrentLevelParkingMode";
    static constexpr const char* UnlockLevelParkingMode = "UnlockLevelParkingMode";
    static constexpr const char* CurrentLevelDrivingSchholMode = "CurrentLevelDrivingSchholMode";
    static constexpr const char* UnlockLevel_Driving_School_Mode =
        "UnlockLevel_Driving_School_Mode";
    static constexpr const char* CurrentLevelDriving_car = "CurrentLevelDriving_car";
    static constexpr const char* UnlockLevel_Driving_car = "UnlockLevel_Driving_car";

    // The best stars each level has earned, per mode: the mode's prefix and
    // the level index ("ParkingStars3").
    static constexpr const char* ParkingStars = "ParkingStars";
    static constexpr const char* SchoolStars = "SchoolStars";
    static constexpr const char* DrivingStars = "DrivingStars";
    static std::string best_stars(const char* mode, int32_t level) {
        return mode + std::to_string(level);
    }

    // A driving lesson's cut-scene played to its end once: from then on it
    // can be skipped.
    static std::string SchoolCutsceneSeen(int32_t lesson) {
        return "SchoolCutsceneSeen" + std::to_string(lesson);
    }

    // Cars and the display selector.
    static constexpr const char* CurrentPlayer = "CurrentPlayer";
    static constexpr const char* CarID = "CarID";
    static constexpr const char* logos = "logos";
    static constexpr const char* Ind = "Ind";

    // Rewards and the customisation shop.
    static constexpr const char* MY_REWARD_KEY = "MY_REWARD_KEY";
    static constexpr const char* TotalScore = "TotalScore";
    static constexpr const char* FirstRun = "FirstRun";
    static constexpr const char* Car0 = "Car0";
    static constexpr const char* ColorChange = "ColorChange";

    // Number-plate letters: set 0 has no prefix, sets 1 to 5 a digit.
    static constexpr const char* SelectedAlphabets = "SelectedAlphabets";
    static std::string selected_alphabets(int32_t set) {
        return set == 0 ? SelectedAlphabets : std::to_string(set) + SelectedAlphabets;
    }

    // Colours per car index.
    static std::string color(int32_t car) { return "color" + std::to_string(car); }
    static std::string Rims_color(int32_t car) { return "Rims_color" + std::to_string(car); }
    static std::string Windows_color(int32_t car) { return "Windows_color" + std::to_string(car); }
    static std::string RimColor(int32_t car_id) { return "RimColor" + std::to_string(car_id); }

    // The customisation shop's ownership and purchases per car.
    static std::string Car(int32_t shop_car) { return "Car" + std::to_string(shop_car); }
    static std::string Ring(int32_t car, int32_t item) {
        return std::to_string(car) + "Ring" + std::to_string(item);
    }
    static std::string RingID(int32_t car) { return std::to_string(car) + "RingID"; }
    static std::string Texture(int32_t car, int32_t item) {
        return std::to_string(car) + "Texture" + std::to_string(item);
    }
    static std::string TextureID(int32_t car) { return std::to_string(car) + "TextureID"; }
    static std::string MyColor(int32_t car, int32_t item) {
        return std::to_string(car) + "MyColor" + std::to_string(item);
    }
    static std::string MyColorID(int32_t car) { return std::to_string(car) + "MyColorID"; }
    // What each car wears of what the shop sold it: a bought item, or its own
    // look (rim design 0, or -1 for the plain paint), chosen again at will.
    static std::string RingWorn(int32_t car) { return std::to_string(car) + "RingWorn"; }
    static std::string TextureWorn(int32_t car) { return std::to_string(car) + "TextureWorn"; }

    // True for a fixed key, or a text a composed key could take; the
    // showroom's per-car ownership keys (designer content) must be none of these.
    static bool is_reserved(const std::string& key);
};
