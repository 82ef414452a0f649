#pragma once
// Text with inline style tags (<b>, <i>, <size=N>, <color=...>). `text` keeps
// exactly what was written, tags included; the runs are parsed from it when
// drawn. Tags it does not understand show as written.

#include "engine/ui/text.h"

namespace engine {

class RichText : public Text {
    ENGINE_COMPONENT(RichText, Text)

    std::vector<TextRun> runs() const override;
    // The text with the understood tags removed.
    std::string plain_text() const;
};

}  // namespace engine
