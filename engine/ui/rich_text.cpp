/*
 * Both methods parse the stored markup afresh on each call, so no cached runs can go stale.
 */
#include "engine/ui/rich_text.h"

#include "engine/ui/rich_text_parser.h"

namespace engine {

std::vector<TextRun> RichText::runs() const {
    return RichTextParser(text(), base_style()).parse();
}

std::string RichText::plain_text() const {
    return RichTextParser::plain_text(text());
}

}  // namespace engine
