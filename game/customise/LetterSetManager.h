#pragma once
// The garage's editor of one number-plate letter set: shows the set on its
// labels and steps every letter of it one place along the alphabet at a
// press, saving at once. Six sets, each with a class of its own
// (AlphabetManager, AlphabetManager1 .. AlphabetManager5), differ only in
// their number: it makes the key ("SelectedAlphabets" with the number in
// front, none for set 0) and the log texts. Set 0 alone reads the store again
// when asked to refresh, and draws both label arrays when asked to update.
//
// A stored set is taken only when it is as many letters A to Z as the
// manager has labels; anything else is one warning and a new set of A, saved.
//
// The first manager of a set lives for the whole run. One made while it lives
// (the garage's scene opened again) reads the stored set itself rather than
// keeping what the scene gave it, so its first press saves the player's set
// moved on by one, never an empty or stale one.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class RichText;
class Text;
}  // namespace engine

class LetterSetManager : public engine::Behaviour {
    ENGINE_COMPONENT(LetterSetManager, engine::Behaviour)
    static void describe(engine::TypeInfo<LetterSetManager>& t);

  public:
    static constexpr int32_t kSets = 6;
    static constexpr const char* kLengthWarning =
        "Saved alphabets length does not match display text array length. Defaulting to new "
        "alphabets.";
    // A stored set with anything but A to Z in it (small letters, digits, an
    // umlaut written in two bytes) is no set of plate letters: the managers
    // and loaders all refuse it with this warning.
    static constexpr const char* kLettersWarning =
        "Saved alphabets hold characters other than A to Z. Defaulting to new alphabets.";

    std::vector<engine::Ref<engine::Text>> alphabetDisplayTextArray;
    std::vector<engine::Ref<engine::RichText>> alphabetDisplayTMPArray;
    std::string currentAlphabets;

    void awake() override;
    void start() override;

    void NextAlphabet();
    void PreviousAlphabet();
    void LoadAlphabets();
    void SaveAlphabets();
    void RefreshAlphabetDisplay();
    void UpdateAlphabetDisplay();
    void tmpupdatealphabets();

    // The set this class edits, 0 to 5.
    virtual int32_t set() const = 0;
    // Forgets every set's manager (tests start each case afresh).
    static void reset_instances();

    // Only the capital letters A to Z, one byte each, so a set's length in
    // bytes is its length in letters wherever it is measured or drawn.
    static bool is_letter_set(const std::string& text);
    // Every letter moved by `direction` places, out of range folding to Z
    // below A and to A above Z; what is not a capital letter folds likewise,
    // one letter for each character however many bytes it takes.
    static std::string stepped(const std::string& letters, int32_t direction);
    // The letters drawn on labels: label i gets letter i, while both last.
    template <class Label>
    static void draw(const std::vector<engine::Ref<Label>>& labels, const std::string& letters);

  private:
    void ChangeAlphabet(int32_t direction);
    void GenerateDefaultAlphabets();
    void draw_both() const;
    size_t letter_count() const;
    std::string key() const;

    static inline std::array<engine::Ref<LetterSetManager>, kSets> instances_;
};
