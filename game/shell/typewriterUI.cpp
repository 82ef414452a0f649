#include "game/shell/typewriterUI.h"

#include <cstddef>

#include "engine/core/game_object.h"
#include "engine/core/utf8.h"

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
        // A letter such as "é" appears whole, never as half of its bytes.
        const size_t length = engine::Utf8::character_length(fullText, at);
        // The label may go with its object while the text is typed.
        engine::Text* label = uiText.get();
        if (!label) co_return;
        label->set_text(label->text() + fullText.substr(at, length));
        at += length;
        co_await engine::wait_seconds(typeSpeed);
    }
}
