/*
 * Puts one stored letter set on the plate labels once, at start: load fills loadedAlphabets from
 * the store or with a default, then both label arrays are drawn from it. The letter check and the
 * drawing are LetterSetManager's, so loader and editor agree on what a plate letter is.
 */
#include "game/customise/LetterSetLoader.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "game/customise/LetterSetManager.h"
#include "game/shell/PrefKeys.h"

void LetterSetLoader::describe(engine::TypeInfo<LetterSetLoader>& t) {
    t.field("alphabetDisplayTextArray", &LetterSetLoader::alphabetDisplayTextArray);
    t.field("alphabetDisplayTMPArray", &LetterSetLoader::alphabetDisplayTMPArray);
    t.field("loadedAlphabets", &LetterSetLoader::loadedAlphabets);
}

void LetterSetLoader::start() {
    load();
    LetterSetManager::draw(alphabetDisplayTextArray, loadedAlphabets);
    LetterSetManager::draw(alphabetDisplayTMPArray, loadedAlphabets);
}

void LetterSetLoader::load() {
    const engine::Prefs& prefs = engine::Prefs::current();
    const std::string key = PrefKeys::selected_alphabets(set());
    if (!prefs.has_key(key)) {
        engine::Log::warning(kNoSet);
        make_default();
        return;
    }
    loadedAlphabets = prefs.get_string(key);
    // Length is not checked here: with "ABC" and five labels, the last two keep the text they had.
    if (!LetterSetManager::is_letter_set(loadedAlphabets)) {
        engine::Log::warning(LetterSetManager::kLettersWarning);
        make_default();
        return;
    }
    engine::Log::info((set() == 0 ? "" : std::to_string(set())) +
                      "Alphabets Loaded: " + loadedAlphabets);
}

void LetterSetLoader::make_default() {
    // One A per label of the longer array, so 2 and 5 labels give "AAAAA".
    loadedAlphabets.assign(
        std::max(alphabetDisplayTextArray.size(), alphabetDisplayTMPArray.size()), 'A');
    engine::Log::info("Default Alphabets Generated: " + loadedAlphabets);
}
