// Cost of laying out the text of a busy screen without GL: one iteration
// places 40 labels as a menu holds them (short button words, coin counts,
// two wrapped paragraphs, one with a stray byte), in the fonts the window
// draws them in. The fonts are baked once, untimed.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/ui/text_layout.h"
#include "engine/ui/ui_fonts.h"

namespace {

std::vector<engine::UiTextDraw> menu_labels() {
    std::vector<engine::UiTextDraw> labels;
    for (int i = 0; i < 38; ++i) {
        engine::TextRun run{i % 2 ? "Parking " + std::to_string(i) : std::to_string(i * 800),
                            {i % 3 == 0, false, 24 + (i % 4) * 8, {1, 1, 1, 1}}};
        labels.push_back({{0, 0, 240, 60}, {std::move(run)}, engine::TextAlignment::MiddleCenter});
    }
    const engine::TextStyle body{false, false, 20, {1, 1, 1, 1}};
    labels.push_back({{0, 0, 400, 300},
                      {{"Park the car in its bay before the third bump: every level won pays "
                        "800 coins and opens the next one.",
                        body}}});
    labels.push_back(
        {{0, 0, 300, 300}, {{"Caf\xC3\xA9 \xE2\x82\xAC 10 \xFF and a line\nthat breaks", body}}});
    return labels;
}

void BM_TextLayout_MenuScreen(benchmark::State& state) {
    engine::UiFonts fonts;
    std::string why;
    if (!fonts.load({engine::UiFonts::kSystemFontFolder}, engine::UiFonts::kDefaultAtlasLimit,
                    &why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    engine::TextLayout layout(fonts);
    const std::vector<engine::UiTextDraw> labels = menu_labels();
    size_t quads = 0;
    for (auto _ : state)
        for (const engine::UiTextDraw& label : labels) quads += layout.place(label).size();
    benchmark::DoNotOptimize(quads);
    state.counters["labels"] = static_cast<double>(labels.size());
}
BENCHMARK(BM_TextLayout_MenuScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
