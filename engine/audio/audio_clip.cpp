/*
 * Turns a WAV file into a clip that knows its name, length and path, without reading a single
 * sample. load_file opens the file and hands the stream to a reader that hops from chunk to chunk,
 * keeps the format it meets and divides the size of the data chunk by the bytes per second. A
 * failure travels back as a reason string, which load_file logs once with the path.
 */
#include "engine/audio/audio_clip.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string_view>

#include "engine/core/log.h"

namespace engine {

namespace {

struct WavFormat {
    uint16_t channels = 0;
    uint32_t sample_rate = 0;
    uint16_t bits_per_sample = 0;
};

// Assembles the value byte by byte, so the host's own byte order does not matter: 44 AC 00 00
// gives 0xAC44, or 44100. Each byte is widened to unsigned first, because shifting a high top byte
// by 24 would overflow an int.
uint32_t le32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t le16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// Walks the RIFF chunks up to the data chunk and returns the length in
// seconds, or the reason the file is not a usable WAV file.
class WavReader {
  public:
    // Expects a binary stream standing at its first byte, and keeps only a reference to it.
    WavReader(std::istream& in, uint64_t file_size) : in_(in), file_size_(file_size) {}

    std::optional<double> length(std::string& why) {
        unsigned char riff[12];
        if (!read(riff, sizeof riff) ||
            std::string_view(reinterpret_cast<char*>(riff), 4) != "RIFF" ||
            std::string_view(reinterpret_cast<char*>(riff) + 8, 4) != "WAVE") {
            why = "not a RIFF/WAVE file";
            return std::nullopt;
        }
        std::optional<WavFormat> format;
        unsigned char header[8];
        while (read(header, sizeof header)) {
            const std::string_view id(reinterpret_cast<char*>(header), 4);
            const uint64_t size = le32(header + 4);
            // Kept as the base of the seek that ends the pass, so it does not matter how much of
            // the chunk was read. A 5-byte chunk moves the stream 6 bytes on from here.
            const uint64_t body = static_cast<uint64_t>(in_.tellg());
            // Checked against the real file size because seeking past the end of a file need not
            // fail. The sum is 64-bit and cannot wrap: a body at 44 claiming 2000 bytes in a
            // 1000-byte file is refused with 956 left.
            if (body + size > file_size_) {
                why = "truncated: the \"" + std::string(id) + "\" chunk says " +
                      std::to_string(size) + " bytes but the file ends after " +
                      std::to_string(file_size_ - body);
                return std::nullopt;
            }
            if (id == "fmt ") {
                format = read_format(size, why);
                if (!format) return std::nullopt;
            } else if (id == "data") {
                if (!format) {
                    why = "the data chunk comes before any fmt chunk";
                    return std::nullopt;
                }
                // 44100 Hz, 2 channels and 16 bits make 176400 bytes a second, so 352800 bytes
                // last 2 s. read_format has already refused the zeros that would make this divisor
                // 0.
                const double bytes_per_second =
                    double(format->sample_rate) * format->channels * (format->bits_per_sample / 8);
                return double(size) / bytes_per_second;
            }
            // Chunks are padded to an even size.
            in_.seekg(static_cast<std::streamoff>(body + size + (size & 1)));
        }
        why = format ? "no data chunk" : "no fmt chunk";
        return std::nullopt;
    }

  private:
    bool read(unsigned char* out, size_t n) {
        in_.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(n));
        return in_.gcount() == static_cast<std::streamsize>(n);
    }

    std::optional<WavFormat> read_format(uint64_t size, std::string& why) {
        unsigned char fmt[16];
        if (size < sizeof fmt || !read(fmt, sizeof fmt)) {
            why = "the fmt chunk is too short";
            return std::nullopt;
        }
        WavFormat f{le16(fmt + 2), le32(fmt + 4), le16(fmt + 14)};
        // Whole bytes per sample are required because length divides the bits by 8 as integers: 8,
        // 16 and 24 pass, 12 does not.
        if (f.channels == 0 || f.sample_rate == 0 || f.bits_per_sample < 8 ||
            f.bits_per_sample % 8 != 0) {
            why = "unusable format: " + std::to_string(f.channels) + " channels, " +
                  std::to_string(f.sample_rate) + " Hz, " + std::to_string(f.bits_per_sample) +
                  " bits per sample";
            return std::nullopt;
        }
        return f;
    }

    std::istream& in_;
    uint64_t file_size_;
};

}  // namespace

void AudioClip::describe(TypeInfo<AudioClip>& t) {
    t.read_only<std::string>("name", [](const AudioClip& c) { return c.name(); });
    t.read_only<float>("length", &AudioClip::length);
}

AudioClip::AudioClip(std::string name, float length_seconds, std::filesystem::path path)
    : Asset(std::move(name)), length_(length_seconds), path_(std::move(path)) {}

std::unique_ptr<AudioClip> AudioClip::load_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::error_code ec;
    // The error_code overload reports a missing file through ec instead of throwing, so it ends in
    // the log like the other failures.
    const auto size = std::filesystem::file_size(path, ec);
    if (!in || ec) {
        Log::error("sound " + path.string() + ": cannot open the file");
        return nullptr;
    }
    std::string why;
    const std::optional<double> length = WavReader(in, size).length(why);
    if (!length) {
        Log::error("sound " + path.string() + ": " + why);
        return nullptr;
    }
    return std::make_unique<AudioClip>(path.stem().string(), static_cast<float>(*length), path);
}

}  // namespace engine
