/*
 * Adds the hit count to the shared level flow: the count is set at the start, redrawn as text on
 * each update and turned into hits for the level's result. The stored count runs one ahead of the
 * hits, and result() is where that is taken off.
 */
#include "game/modes/Parking_Manager.h"

#include <algorithm>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/ui/text.h"

void Parking_Manager::describe(engine::TypeInfo<Parking_Manager>& t) {
    t.static_field("_instance", &Parking_Manager::_instance);
    t.field("rccanvas", &Parking_Manager::rccanvas);
    t.field("hit", &Parking_Manager::hit);
    t.field("hit2", &Parking_Manager::hit2);
    t.field("audioSource", &Parking_Manager::audioSource);
    t.field("collisionText", &Parking_Manager::collisionText);
    t.field("collisionCount", &Parking_Manager::collisionCount);
    t.field("maxCollisions", &Parking_Manager::maxCollisions);
    t.op("UpdateCollisionText", &Parking_Manager::UpdateCollisionText);
    t.op("PlayRandomSound", &Parking_Manager::PlayRandomSound);
    // The cycle of every manager, under the name the parking scene binds.
    t.op("ChangeControl",
         static_cast<void (Parking_Manager::*)()>(&Parking_Manager::chnage_rcc_control));
}

const ModeTable& Parking_Manager::table() const {
    // Static because callers get a reference to it. The null fills the unused third place, and
    // remove_foreign_rules skips it.
    static constexpr ModeTable kTable{
        .facts = GameModes::Parking,
        .foreign_rules = {"Driving_school_collision", "car_drivig_colision", nullptr},
        .starts_controls = false,
        .sets_engine_limits = false,
        .near_camera_on_place = false,
        .top_banner_first = false,
    };
    return kTable;
}

void Parking_Manager::start() {
    LevelManager::start();
    audioSource = game_object().get_component<engine::AudioSource>();
    if (!audioSource) report("there is no AudioSource on its object; hits are silent");
    // From 1, so the third hit is the one that reads 4 and fails.
    collisionCount = 1;
    UpdateCollisionText();
}

void Parking_Manager::update() {
    UpdateCollisionText();
}

void Parking_Manager::UpdateCollisionText() {
    engine::Text* text = collisionText.get();
    if (!text) return;
    // Reads "1/4" before a hit and "3/4" after two, with the default maximum.
    std::string shown = std::to_string(collisionCount) + "/" + std::to_string(maxCollisions);
    // Set only on a change: a new text is laid out again when drawn.
    if (text->text() != shown) text->set_text(std::move(shown));
}

void Parking_Manager::PlayRandomSound() {
    // The draw comes before the test for a source, so the shared random sequence moves on even
    // when nothing can play.
    engine::AudioClip* clip = engine::Random::global().range(0, 2) == 0 ? hit : hit2;
    engine::AudioSource* source = audioSource.get();
    if (!source) return;
    source->set_clip(clip);
    source->play();
}

LevelResult Parking_Manager::result() const {
    LevelResult run = LevelManager::result();
    // The count is 0 until start() has run, and the floor keeps that from giving -1 hits. A count
    // of 3 gives 2 hits, which within par time leaves one star of three.
    run.hits = std::max(collisionCount - 1, 0);
    return run;
}

std::string Parking_Manager::score_text(const LevelResult& run) const {
    return run.hits == 1 ? "1 HIT" : std::to_string(run.hits) + " HITS";
}
