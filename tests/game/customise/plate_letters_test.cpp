// A number-plate set in the store is taken only as the letters A to Z: the
// garage's manager replaces anything else with a new set of A, saved, and
// the plates' loaders show their default instead, so a plate never draws
// half of a two-byte character or a letter it cannot step.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "game/customise/LetterSetManager.h"
#include "tests/support/game_scene.h"
#include "tests/unit/prefs/prefs_test_support.h"

namespace {

// Set 2 of the fixtures: four plain labels and four rich ones at the
// manager, four plain and two rich at the loader.
constexpr const char* kKey = "2SelectedAlphabets";

struct StoredCase {
    const char* name;
    const char* stored;
    const char* warning;  // nullptr: the set is taken as it is
};

std::vector<StoredCase> stored_cases() {
    const char* letters = LetterSetManager::kLettersWarning;
    const char* length = LetterSetManager::kLengthWarning;
    return {
        // Four bytes for four labels: counted in bytes it would pass.
        {"two umlauts", "\xC3\x84\xC3\x96", letters},
        {"five umlauts", "\xC3\x84\xC3\x96\xC3\x9C\xC3\x84\xC3\x96", letters},
        {"small letters", "abcd", letters},
        {"digits", "12AB", letters},
        {"a space", "AB D", letters},
        {"too short", "AB", length},
        {"too long", "ABCDE", length},
        {"empty", "", length},
        {"four capitals", "QRST", nullptr},
    };
}

class PlateLetters : public gametest::GameScene {
  protected:
    // The store holds `stored` under set 2, and a good set 0, when the game starts.
    void start_with(const std::string& stored) {
        relaunch();
        prefs().set_string("SelectedAlphabets", "AAAA");
        prefs().set_string(kKey, stored);
        log.clear();
    }
    std::string text_at(const std::string& path) { return component<engine::Text>(path)->text(); }
    std::string rich_at(const std::string& path) {
        return component<engine::RichText>(path)->text();
    }
    // Exactly the one warning expected, or none.
    void expect_warning(const char* warning) {
        const std::vector<std::string> warnings = log.texts(engine::LogLevel::Warning);
        if (!warning) {
            EXPECT_TRUE(warnings.empty()) << warnings.front();
            return;
        }
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0], warning);
    }
};

TEST_F(PlateLetters, TheManagerTakesOnlyLettersAToZ) {
    for (const StoredCase& c : stored_cases()) {
        SCOPED_TRACE(c.name);
        start_with(c.stored);
        load("Customise Fixture");
        expect_warning(c.warning);
        const std::string shown = c.warning ? "AAAA" : c.stored;
        EXPECT_EQ(prefs().get_string(kKey), shown);
        EXPECT_EQ(log.has("2Alphabets Saved: AAAA"), c.warning != nullptr);
        for (int i = 0; i < 4; ++i) {
            const std::string letter(1, shown[static_cast<size_t>(i)]);
            EXPECT_EQ(text_at("/Canvas/Set2/L" + std::to_string(i)), letter);
            EXPECT_EQ(rich_at("/Canvas/Rich2/L" + std::to_string(i)), letter);
        }
        // A new set is on disk at once.
        if (c.warning) {
            const std::optional<engine::PrefsData> file =
                prefs_test::decode_file(save.path() / "prefs.json");
            ASSERT_TRUE(file);
            EXPECT_EQ(file->at(kKey), engine::PrefsValue(shown));
        }
    }
}

// A loader writes nothing: it shows its default in place of a set that is
// not letters, and a set of letters of another length letter by letter.
TEST_F(PlateLetters, TheLoaderShowsOnlyLettersAToZ) {
    for (const StoredCase& c : stored_cases()) {
        SCOPED_TRACE(c.name);
        start_with(c.stored);
        load("Customise Loaders");
        const bool letters = c.warning != LetterSetManager::kLettersWarning;
        expect_warning(letters ? nullptr : c.warning);
        EXPECT_EQ(log.has("Default Alphabets Generated: AAAA"), !letters);
        EXPECT_EQ(prefs().get_string(kKey), c.stored);
        const std::string shown = letters ? c.stored : "AAAA";
        for (size_t i = 0; i < 4; ++i) {
            const std::string label = i < shown.size() ? std::string(1, shown[i]) : "-";
            EXPECT_EQ(text_at("/Canvas/Set2/L" + std::to_string(i)), label);
            if (i < 2) {
                EXPECT_EQ(rich_at("/Canvas/Rich2/L" + std::to_string(i)), label);
            }
        }
    }
}

// A text with other characters in memory (a scene's own value) steps into the
// alphabet one letter for each character, however many bytes it takes.
TEST(PlateLetterSteps, EveryCharacterStepsIntoOneLetter) {
    struct Step {
        const char* from;
        int direction;
        const char* to;
    };
    const Step steps[] = {
        {"AAAA", -1, "ZZZZ"},
        {"ZZZZ", 1, "AAAA"},
        {"BCD", -1, "ABC"},
        {"9Z[a", 1, "ZAAA"},
        {"\xC3\x84"
         "B",
         1, "AC"},
        {"\xF0\x9F\x9A\x97"
         "A",
         -1, "AZ"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.from);
        const std::string out = LetterSetManager::stepped(s.from, s.direction);
        EXPECT_EQ(out, s.to);
        EXPECT_TRUE(LetterSetManager::is_letter_set(out));
    }
}

}  // namespace
