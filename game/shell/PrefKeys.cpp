/*
 * Decides whether a key is one the game itself could write, so that designer content cannot take
 * it. A key is compared with the fixed list, then with a prefix and number, then with a number
 * before a middle text, and the first match ends the search. Only digits are checked, not their
 * range or leading zeros, so "Car007" is reserved too.
 */
#include "game/shell/PrefKeys.h"

#include <array>
#include <cctype>
#include <string_view>

namespace {

// A new fixed key must be added here as well, and the size raised with it: a size above the entry
// count leaves an empty view, which would make the empty key reserved.
constexpr std::array<std::string_view, 21> kFixedKeys = {
    PrefKeys::UserMoney,
    PrefKeys::GamePlayFirstTime,
    PrefKeys::claim,
    PrefKeys::vf,
    PrefKeys::SelectedThing,
    PrefKeys::CurrentLevelParkingMode,
    PrefKeys::UnlockLevelParkingMode,
    PrefKeys::CurrentLevelDrivingSchholMode,
    PrefKeys::UnlockLevel_Driving_School_Mode,
    PrefKeys::CurrentLevelDriving_car,
    PrefKeys::UnlockLevel_Driving_car,
    PrefKeys::CurrentPlayer,
    PrefKeys::CarID,
    PrefKeys::logos,
    PrefKeys::Ind,
    PrefKeys::MY_REWARD_KEY,
    PrefKeys::TotalScore,
    PrefKeys::FirstRun,
    PrefKeys::Car0,
    PrefKeys::ColorChange,
    PrefKeys::SelectedAlphabets,
};

bool all_digits(std::string_view text) {
    // Without this, a bare prefix such as "color" would count as a composed key.
    if (text.empty()) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// "<prefix><number>"
bool is_prefixed_number(std::string_view key, std::string_view prefix) {
    return key.size() > prefix.size() && key.substr(0, prefix.size()) == prefix &&
           all_digits(key.substr(prefix.size()));
}

// "<number><middle>" or "<number><middle><number>"
bool is_number_around(std::string_view key, std::string_view middle, bool number_after) {
    // "3Ring12" splits into "3" and "12" and matches; "3RingID" leaves "ID", fails here and
    // matches only in the later "RingID" pass.
    const size_t at = key.find(middle);
    if (at == std::string_view::npos || !all_digits(key.substr(0, at))) return false;
    const std::string_view rest = key.substr(at + middle.size());
    return number_after ? all_digits(rest) : rest.empty();
}

}  // namespace

bool PrefKeys::is_reserved(const std::string& key) {
    for (std::string_view fixed : kFixedKeys)
        if (key == fixed) return true;
    for (std::string_view prefix : {"color", "Rims_color", "Windows_color", "RimColor", "Car",
                                    "SchoolCutsceneSeen", ParkingStars, SchoolStars, DrivingStars})
        if (is_prefixed_number(key, prefix)) return true;
    for (std::string_view middle : {"Ring", "Texture", "MyColor"})
        if (is_number_around(key, middle, true)) return true;
    for (std::string_view middle :
         {"RingID", "TextureID", "MyColorID", "RingWorn", "TextureWorn", "SelectedAlphabets"})
        if (is_number_around(key, middle, false)) return true;
    return false;
}
