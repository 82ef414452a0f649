/*
 * Builds WAV files in memory byte by byte, writes them to temporary folders and checks what clip
 * loading makes of them. The helpers nest: the format fields go into a chunk, chunks get their id
 * and size, and a RIFF header wraps the whole. Two tests load files directly by path, good and
 * damaged; the last goes through the resource lookup by name, with two root folders.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <random>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_types.h"
#include "engine/audio/clip_loader.h"
#include "engine/core/log.h"
#include "engine/render/resources.h"

namespace {

namespace fs = std::filesystem;

// A scratch folder that is deleted with the object. The random number in its name keeps two that
// exist at once apart, as the lookup test needs.
class TempDir {
  public:
    TempDir() {
        std::random_device rd;
        path_ = fs::temp_directory_path() / ("cargame-audio-" + std::to_string(rd()));
        fs::create_directories(path_);
    }
    ~TempDir() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// WAV numbers are little-endian, so the lowest byte goes first: 1000 is 0x3E8 and becomes E8 03 00
// 00.
void put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
}
void put16(std::string& s, uint16_t v) {
    s += static_cast<char>(v & 0xff);
    s += static_cast<char>(v >> 8);
}

std::string chunk(const std::string& id, const std::string& body) {
    std::string s = id;
    put32(s, static_cast<uint32_t>(body.size()));
    s += body;
    // RIFF chunks start at even offsets. The padding byte is not part of the stored size: "abc" is
    // stored with size 3 but takes up 4 bytes.
    if (body.size() % 2) s += '\0';
    return s;
}

std::string fmt_body(uint16_t channels, uint32_t rate, uint16_t bits) {
    std::string f;
    put16(f, 1);  // PCM
    put16(f, channels);
    put32(f, rate);
    // Bytes per second: 44100 * 2 * 16 / 8 = 176400 for 16-bit stereo. The next field is the bytes
    // per sample frame, here 2 * 16 / 8 = 4.
    put32(f, rate * channels * bits / 8);
    put16(f, static_cast<uint16_t>(channels * bits / 8));
    put16(f, bits);
    return f;
}

std::string riff(const std::string& chunks) {
    std::string s = "RIFF";
    // The stored size leaves out the 8 bytes of "RIFF" and the size itself, but counts the 4 of
    // "WAVE".
    put32(s, static_cast<uint32_t>(4 + chunks.size()));
    return s + "WAVE" + chunks;
}

void write(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// 1.5 s of 44.1 kHz 16-bit stereo, with an odd-sized chunk before the data.
std::string good_wav(double seconds = 1.5) {
    // 4 bytes per frame, so 1.5 s make 44100 * 4 * 1.5 = 264600 bytes.
    const auto data_bytes = static_cast<size_t>(44100 * 4 * seconds);
    // The 3-byte LIST chunk makes a reader prove that it skips unknown chunks together with their
    // padding; without that it would look for "data" one byte too early.
    return riff(chunk("fmt ", fmt_body(2, 44100, 16)) + chunk("LIST", "abc") +
                chunk("data", std::string(data_bytes, '\0')));
}

TEST(AudioClip, ReadsLengthFromTheWavHeader) {
    TempDir dir;
    write(dir.path() / "engine_start.wav", good_wav());
    auto clip = engine::AudioClip::load_file(dir.path() / "engine_start.wav");
    ASSERT_TRUE(clip);
    // The clip is named after the file without its extension.
    EXPECT_EQ(clip->name(), "engine_start");
    EXPECT_FLOAT_EQ(clip->length(), 1.5f);
    EXPECT_EQ(clip->path(), dir.path() / "engine_start.wav");
}

TEST(AudioClip, BadOrTruncatedFilesGiveOneErrorNamingTheFile) {
    const std::string full = good_wav();
    // Built by hand because chunk() would store the true size; this header promises 1000 bytes and
    // ten follow.
    std::string data_header = "data";
    put32(data_header, 1000);
    // The first entries are broken as files: nothing, plain text, only the 12 bytes up to "WAVE",
    // and half of a good file. The others are well-formed RIFF with contents that give no usable
    // length, such as zero channels or zero bits, a format chunk that is too short, or chunks
    // missing or in the wrong order.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"garbage", "this is not a sound at all, just words"},
        {"header only", full.substr(0, 12)},
        {"cut in the data", full.substr(0, full.size() / 2)},
        {"data chunk says more than there is",
         riff(chunk("fmt ", fmt_body(1, 8000, 8)) + data_header + "0123456789")},
        {"no channels", riff(chunk("fmt ", fmt_body(0, 8000, 8)) + chunk("data", "ab"))},
        {"zero bits", riff(chunk("fmt ", fmt_body(1, 8000, 0)) + chunk("data", "ab"))},
        {"short fmt", riff(chunk("fmt ", "abcd") + chunk("data", "ab"))},
        {"data before fmt", riff(chunk("data", "ab") + chunk("fmt ", fmt_body(1, 8000, 8)))},
        {"no data", riff(chunk("fmt ", fmt_body(1, 8000, 8)))},
    };
    TempDir dir;
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        const fs::path file = dir.path() / (std::string(what) + ".wav");
        write(file, bytes);
        // A new capture for each file, so exactly one error can be demanded of each.
        engine::LogCapture log;
        EXPECT_FALSE(engine::AudioClip::load_file(file));
        ASSERT_EQ(log.count(engine::LogLevel::Error), 1);
        EXPECT_TRUE(log.has(engine::LogLevel::Error, file.string()));
    }
    engine::LogCapture log;
    EXPECT_FALSE(engine::AudioClip::load_file(dir.path() / "missing.wav"));
    EXPECT_TRUE(log.has(engine::LogLevel::Error, "missing.wav"));
}

TEST(ClipLoader, FindsClipsInTheRootsInOrderAndRefusesPaths) {
    TempDir first, second;
    write(first.path() / "sounds" / "crash.wav", good_wav(0.5));
    // The same name in both roots with different lengths, so the length tells which file was
    // loaded: 0.5 s is from the first root, 1.0 s from the second.
    write(second.path() / "sounds" / "crash.wav", good_wav(1.0));
    write(second.path() / "sounds" / "coin.wav", good_wav(0.25));
    // Lies one level above the first root's sounds folder, exactly where "../secret" would lead.
    // The refusal below is therefore not just a file that was not found.
    write(first.path() / "secret.wav", good_wav(3.0));
    // The library is shared by the whole process; a clip cached under the same name would hide the
    // lookup.
    engine::AssetLibrary::instance().clear();
    engine::install_clip_loader({first.path(), second.path()});

    engine::AudioClip* crash = engine::Resources::load<engine::AudioClip>("crash");
    ASSERT_TRUE(crash);
    EXPECT_FLOAT_EQ(crash->length(), 0.5f);
    ASSERT_TRUE(engine::Resources::load<engine::AudioClip>("coin"));
    EXPECT_EQ(engine::Resources::load<engine::AudioClip>("coin")->name(), "coin");
    EXPECT_FALSE(engine::Resources::load<engine::AudioClip>("nothing"));

    engine::LogCapture log;
    EXPECT_FALSE(engine::Resources::load<engine::AudioClip>("../secret"));
    EXPECT_TRUE(log.has(engine::LogLevel::Error, "../secret"));
    // Drops the clips loaded from the temporary folders, so later tests do not meet them.
    engine::AssetLibrary::instance().clear();
}

}  // namespace
