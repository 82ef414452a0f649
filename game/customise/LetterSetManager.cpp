/*
 * Edits one plate letter set, held in currentAlphabets: awake loads it, start draws it, and each
 * press steps, redraws and saves it. The label arrays decide how long the set must be, and a
 * stored set that fails a check is overwritten, so loading can also write to the store.
 * LetterSetLoader shares the static is_letter_set and draw.
 */
#include "game/customise/LetterSetManager.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/utf8.h"
#include "engine/core/world.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "game/shell/PrefKeys.h"

namespace {

constexpr int32_t kA = 'A';
constexpr int32_t kZ = 'Z';

std::string set_prefix(int32_t set) {
    return set == 0 ? "" : std::to_string(set);
}

}  // namespace

void LetterSetManager::describe(engine::TypeInfo<LetterSetManager>& t) {
    t.field("alphabetDisplayTextArray", &LetterSetManager::alphabetDisplayTextArray);
    t.field("alphabetDisplayTMPArray", &LetterSetManager::alphabetDisplayTMPArray);
    t.field("currentAlphabets", &LetterSetManager::currentAlphabets);
    t.op("NextAlphabet", &LetterSetManager::NextAlphabet);
    t.op("PreviousAlphabet", &LetterSetManager::PreviousAlphabet);
    t.op("LoadAlphabets", &LetterSetManager::LoadAlphabets);
    t.op("SaveAlphabets", &LetterSetManager::SaveAlphabets);
    t.op("RefreshAlphabetDisplay", &LetterSetManager::RefreshAlphabetDisplay);
    t.op("UpdateAlphabetDisplay", &LetterSetManager::UpdateAlphabetDisplay);
    t.op("tmpupdatealphabets", &LetterSetManager::tmpupdatealphabets);
}

void LetterSetManager::reset_instances() {
    instances_ = {};
}

void LetterSetManager::awake() {
    const int32_t s = set();
    // The number indexes instances_, so one outside 0 to 5 must stop here; nothing is loaded for
    // such a manager.
    if (s < 0 || s >= kSets) {
        engine::Log::error(class_info().name() + ": there is no letter set " + std::to_string(s));
        return;
    }
    engine::Ref<LetterSetManager>& instance = instances_[static_cast<size_t>(s)];
    // Just the manager that takes the empty slot is kept across loads. A later one still loads
    // below, but goes with its scene.
    if (!instance) {
        instance = this;
        engine::keep_across_loads(&game_object());
    }
    LoadAlphabets();
}

void LetterSetManager::start() {
    draw_both();
}

void LetterSetManager::NextAlphabet() {
    ChangeAlphabet(1);
}

void LetterSetManager::PreviousAlphabet() {
    ChangeAlphabet(-1);
}

// A missing key and both warnings fall through to the default; only a set that passes both checks
// returns early. With four labels, a stored "ABC" gives the length warning and is replaced by
// "AAAA". Letters are tested first, so that size() then counts letters.
void LetterSetManager::LoadAlphabets() {
    engine::Prefs& prefs = engine::Prefs::current();
    if (prefs.has_key(key())) {
        currentAlphabets = prefs.get_string(key());
        if (!is_letter_set(currentAlphabets))
            engine::Log::warning(kLettersWarning);
        else if (currentAlphabets.size() != letter_count())
            engine::Log::warning(kLengthWarning);
        else
            return;
    }
    GenerateDefaultAlphabets();
}

void LetterSetManager::GenerateDefaultAlphabets() {
    currentAlphabets.assign(letter_count(), static_cast<char>(kA));
    SaveAlphabets();
}

void LetterSetManager::SaveAlphabets() {
    engine::Prefs& prefs = engine::Prefs::current();
    prefs.set_string(key(), currentAlphabets);
    prefs.save();
    engine::Log::info(set_prefix(set()) + "Alphabets Saved: " + currentAlphabets);
}

void LetterSetManager::RefreshAlphabetDisplay() {
    // Other sets redraw what is in memory without reading the store.
    if (set() == 0) LoadAlphabets();
    draw_both();
}

void LetterSetManager::UpdateAlphabetDisplay() {
    // Set 0 keeps this step to itself, and draws both kinds of label in it.
    if (set() == 0)
        draw_both();
    else
        draw(alphabetDisplayTextArray, currentAlphabets);
}

void LetterSetManager::tmpupdatealphabets() {
    draw(alphabetDisplayTMPArray, currentAlphabets);
}

// stepped yields nothing but A to Z, so what is saved here passes the letter check at the next
// load.
void LetterSetManager::ChangeAlphabet(int32_t direction) {
    currentAlphabets = stepped(currentAlphabets, direction);
    draw_both();
    SaveAlphabets();
}

// Empty text passes; in LoadAlphabets it is the length check that turns it away when there are
// labels.
bool LetterSetManager::is_letter_set(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= kA && c <= kZ; });
}

std::string LetterSetManager::stepped(const std::string& letters, int32_t direction) {
    std::string out;
    out.reserve(letters.size());
    // A character of several bytes (an "Ä") folds into one letter.
    for (size_t at = 0; at < letters.size();) {
        const engine::Utf8::Character c = engine::Utf8::at(letters, at);
        at += c.length;
        const int32_t v = static_cast<int32_t>(c.code) + direction;
        // Going up, Z (90) becomes 91 and wraps to A; going down, A (65) becomes 64 and wraps to
        // Z. Either way a digit such as '5' (53) ends as Z and a small 'b' (98) as A.
        out.push_back(static_cast<char>(v <= kA - 1 ? kZ : v >= kZ + 1 ? kA : v));
    }
    return out;
}

template <class Label>
void LetterSetManager::draw(const std::vector<engine::Ref<Label>>& labels,
                            const std::string& letters) {
    // The shorter list sets the limit, so surplus labels keep their text and surplus letters are
    // not shown.
    const size_t n = std::min(labels.size(), letters.size());
    // A label gone with its scene (the run-long manager's) is passed over.
    for (size_t i = 0; i < n; ++i)
        if (Label* label = labels[i].get()) label->set_text(std::string(1, letters[i]));
}

// The template's body is in this .cpp, so LetterSetLoader.cpp links against these two
// instantiations; another label type needs its own line here.
template void LetterSetManager::draw(const std::vector<engine::Ref<engine::Text>>&,
                                     const std::string&);
template void LetterSetManager::draw(const std::vector<engine::Ref<engine::RichText>>&,
                                     const std::string&);

void LetterSetManager::draw_both() const {
    draw(alphabetDisplayTextArray, currentAlphabets);
    draw(alphabetDisplayTMPArray, currentAlphabets);
}

size_t LetterSetManager::letter_count() const {
    // The longer array counts: with 3 plain and 5 rich labels a set has 5 letters, and the plain
    // ones show the first 3. Both arrays must be filled before awake, which checks the stored
    // length against this.
    return std::max(alphabetDisplayTextArray.size(), alphabetDisplayTMPArray.size());
}

std::string LetterSetManager::key() const {
    return PrefKeys::selected_alphabets(set());
}
