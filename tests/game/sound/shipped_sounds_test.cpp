// The sounds in content/sounds load as clips of a length fit for their use,
// in the small format the game ships (mono, 22050 Hz, 16-bit).

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/audio/audio_clip.h"
#include "tests/game/sound/sound_fixture.h"

namespace shipped_sounds_test {

// The name is both the key the clip is looked up by and the stem of its .wav file. Both bounds are
// inclusive.
struct Sound {
    const char* name;
    float min_seconds;
    float max_seconds;
};

constexpr Sound kSounds[] = {
    {"click", 0.02f, 0.5f}, {"purchase", 0.1f, 2},   {"hit", 0.1f, 2},
    {"hit2", 0.1f, 2},      {"checkpoint", 0.1f, 2}, {"fail", 0.2f, 2},
    {"success", 0.2f, 2},   {"music", 2, 10},        {"engine", 0.5f, 2},
};

std::filesystem::path sounds_folder() {
    return std::filesystem::path(CARGAME_SOURCE_DIR) / "content" / "sounds";
}

// All zeros stands for a file that could not be read, and matches none of the values expected
// below.
struct Format {
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint16_t bits = 0;
};

// The fmt chunk that opens the file's chunks.
Format format_of(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A WAV file has 12 bytes of RIFF header, then 8 of chunk id and size, then the 16 bytes of
    // basic fmt fields, so 36 bytes reach the end of the bit depth.
    std::array<unsigned char, 36> h{};
    in.read(reinterpret_cast<char*>(h.data()), h.size());
    // Puts the low byte first whatever the host's byte order: 0x22 then 0x56 gives 0x5622, which
    // is 22050.
    auto le16 = [&](size_t at) { return static_cast<uint16_t>(h[at] | h[at + 1] << 8); };
    auto le32 = [&](size_t at) { return uint32_t(le16(at)) | uint32_t(le16(at + 2)) << 16; };
    if (!in || std::string(h.begin() + 12, h.begin() + 16) != "fmt ") return {};
    return {le16(22), le32(24), le16(34)};
}

using ShippedSoundsTest = sound_fixture::SoundScene;

TEST_F(ShippedSoundsTest, EachLoadsAsAClipOfASensibleLength) {
    for (const Sound& s : kSounds) {
        SCOPED_TRACE(s.name);
        // The cast gives null for a missing asset and for one of another type; the assert then
        // ends the test before the pointer is used.
        auto* clip = dynamic_cast<engine::AudioClip*>(
            engine::AssetLibrary::instance().find(engine::AudioClip::kAssetKind, s.name));
        ASSERT_NE(clip, nullptr);
        EXPECT_GE(clip->length(), s.min_seconds);
        EXPECT_LE(clip->length(), s.max_seconds);
        EXPECT_EQ(clip->path().filename(), std::string(s.name) + ".wav");
    }
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0);
}

TEST_F(ShippedSoundsTest, AllAreSmallMonoFiles) {
    uintmax_t total = 0;
    for (const Sound& s : kSounds) {
        SCOPED_TRACE(s.name);
        const auto file = sounds_folder() / (std::string(s.name) + ".wav");
        const Format f = format_of(file);
        EXPECT_EQ(f.channels, 1);
        EXPECT_EQ(f.rate, 22050u);
        EXPECT_EQ(f.bits, 16);
        total += std::filesystem::file_size(file);
    }
    // At 44100 bytes a second, 1 MiB leaves room for about 23 seconds of sound over the whole
    // table.
    EXPECT_LT(total, 1024u * 1024u);
}

}  // namespace shipped_sounds_test
