#include "game/shell/typewriterUI.h"

#include <cstddef>

#include "engine/core/game_object.h"

namespace typewriter_text {

// The length of the UTF-8 character starting at `at`: a letter such as "é"
// appears whole, never as half of its bytes.
size_t character_length(const std::string& text, size_t at) {
    size_t end = at + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    return end - at;
}

}  // namespace typewriter_text

void typewriterUI::describe(engine::TypeInfo<typewriterUI>& t) {
    t.field("uiText", &typewriterUI::uiText);
    t.field("typeSpeed", &typewriterUI::typeSpeed);
    t.field("fullText", &typewriterUI::fullText);
    t.op("TypeText", &typewriterUI::TypeText);
}

void typewriterUI::awake() {
    if (!uiText) uiText = get_component<engine::Text>();
    if (engine::Text* label = uiText.get()) {
        fullText = label->text();
        label->set_text("");
    }
}

void typewriterUI::on_enable() {
    if (typing_.running()) typing_.stop();
    typing_ = engine::start_routine(this, TypeText());
}

engine::Routine typewriterUI::TypeText() {
    if (engine::Text* label = uiText.get()) label->set_text("");
    for (size_t at = 0; at < fullText.size();) {
        const size_t length = typewriter_text::character_length(fullText, at);
        // The label may go with its object while the text is typed.
        engine::Text* label = uiText.get();
        if (!label) co_return;
        label->set_text(label->text() + fullText.substr(at, length));
        at += length;
        co_await engine::wait_seconds(typeSpeed);
    }
}
