#include "engine/core/utf8.h"

namespace engine {

namespace utf8_decoding {

// The well-formed sequences by their first byte (Unicode's table of them):
// how many bytes follow, the range of the second one (narrower after some
// leads, which rules out overlong forms, surrogates and what lies past
// U+10FFFF) and the bits the first byte holds.
struct Lead {
    size_t length;
    unsigned char second_low, second_high;
    unsigned char bits;
};

constexpr Lead kNoLead{0, 0, 0, 0};

constexpr Lead lead_of(unsigned char b) {
    if (b < 0x80) return {1, 0, 0, 0x7F};
    if (b >= 0xC2 && b <= 0xDF) return {2, 0x80, 0xBF, 0x1F};
    if (b == 0xE0) return {3, 0xA0, 0xBF, 0x0F};
    if (b == 0xED) return {3, 0x80, 0x9F, 0x0F};
    if (b >= 0xE1 && b <= 0xEF) return {3, 0x80, 0xBF, 0x0F};
    if (b == 0xF0) return {4, 0x90, 0xBF, 0x07};
    if (b >= 0xF1 && b <= 0xF3) return {4, 0x80, 0xBF, 0x07};
    if (b == 0xF4) return {4, 0x80, 0x8F, 0x07};
    return kNoLead;
}

}  // namespace utf8_decoding

Utf8::Character Utf8::at(std::string_view text, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const utf8_decoding::Lead lead = utf8_decoding::lead_of(byte(0));
    if (lead.length == 0 || text.size() - at < lead.length) return {};
    char32_t code = byte(0) & lead.bits;
    for (size_t i = 1; i < lead.length; ++i) {
        const unsigned char low = i == 1 ? lead.second_low : 0x80;
        const unsigned char high = i == 1 ? lead.second_high : 0xBF;
        if (byte(i) < low || byte(i) > high) return {};
        code = (code << 6) | (byte(i) & 0x3Fu);
    }
    return {code, lead.length, true};
}

bool Utf8::is_valid(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const Character c = at(text, i);
        if (!c.valid) return false;
        i += c.length;
    }
    return true;
}

void Utf8::decode_replacing(std::string_view text, std::vector<char32_t>& out) {
    out.clear();
    for (size_t i = 0; i < text.size();) {
        const Character c = at(text, i);
        out.push_back(c.code);
        i += c.length;
    }
}

size_t Utf8::character_length(std::string_view text, size_t at) {
    return Utf8::at(text, at).length;
}

}  // namespace engine
