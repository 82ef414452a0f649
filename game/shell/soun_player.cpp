/*
 * One table, kRows, ties each field name to its operation name and member pointer. The describe
 * method walks it to register both, and play_sound indexes it to find the source.
 */
#include "game/shell/soun_player.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace soun_player_table {

using Field = engine::Ref<engine::AudioSource> soun_player::*;

struct Row {
    const char* field;
    const char* op;
    Field source;
};

// Row order is the numbering: the first row is sound 1. The array size is fixed by kSoundCount, so
// raising that without adding rows would leave null names at the end.
constexpr std::array<Row, soun_player::kSoundCount> kRows = {{
    {"sound1", "ss1", &soun_player::sound1},
    {"sound2", "ss2", &soun_player::sound2},
    {"sound3", "ss3", &soun_player::sound3},
    {"sound4", "ss4", &soun_player::sound4},
    {"sound5", "ss5", &soun_player::sound5},
    {"sound6", "ss6", &soun_player::sound6},
    {"sound7", "ss7", &soun_player::sound7},
}};

}  // namespace soun_player_table

void soun_player::describe(engine::TypeInfo<soun_player>& t) {
    using soun_player_table::kRows;
    for (const auto& row : kRows) t.field(row.field, row.source);
    // The index is captured by value because the lambda runs after the loop has ended; index 2
    // becomes ss3 and calls play_sound(3).
    for (size_t i = 0; i < kRows.size(); ++i)
        t.op_fn(kRows[i].op, [i](soun_player& p) { p.play_sound(i + 1); });
}

void soun_player::play_sound(size_t number) {
    using soun_player_table::kRows;
    // The number is unsigned, so 0 is refused before number - 1 could wrap round to a huge index.
    if (number < 1 || number > kRows.size()) {
        engine::Log::error("soun_player on " + game_object().path() + ": there is no sound " +
                           std::to_string(number) + " (1 to 7)");
        return;
    }
    const auto& row = kRows[number - 1];
    engine::AudioSource* source = (this->*row.source).get();
    if (!source) {
        engine::Log::error("soun_player on " + game_object().path() + ": " + row.op + " has no " +
                           row.field + " to play");
        return;
    }
    source->play();
}
