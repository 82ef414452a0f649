#pragma once
// Writes one number-plate letter set onto the plate labels it sits beside, as
// the store held it when the scene started (it never writes the store). A
// stored set of anything but A to Z is not shown: the loader warns and shows
// its default, as for a missing set, until a manager saves a new one. The six
// loaders (AlphabetLoader, AlphabetLoader1 .. AlphabetLoader5) differ
// only in their set's number, as the managers do.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class RichText;
class Text;
}  // namespace engine

class LetterSetLoader : public engine::Behaviour {
    ENGINE_COMPONENT(LetterSetLoader, engine::Behaviour)
    static void describe(engine::TypeInfo<LetterSetLoader>& t);

  public:
    static constexpr const char* kNoSet = "No saved alphabets found!";

    std::vector<engine::Ref<engine::Text>> alphabetDisplayTextArray;
    std::vector<engine::Ref<engine::RichText>> alphabetDisplayTMPArray;

    void start() override;

    virtual int32_t set() const = 0;

  private:
    void load();
    void make_default();

    std::string loadedAlphabets;
};
