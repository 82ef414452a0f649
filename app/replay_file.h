#pragma once
// A recorded headless run, as `--record` writes it and `--replay` reads it:
// what the run started from (seed, frame step, scene, level, the whole save
// store and the wall clock the rewards go by) and, per frame, what the player's car held at the end
// of the frame and the buttons pressed after it. A JSON document:
//
//   { "format": "cargame-replay", "version": 1,
//     "seed": 24301, "frame_step": 0.016666666666666666,
//     "scene": "Driving" | null (the build list's first scene),
//     "level": 0 | null (the stored level),
//     "start_save": { "<key>": <int32> | "<text>", ... },
//     "clock": { "start": <unix seconds>, "utc_offset": <seconds> },
//     "frame_count": 3300,
//     "frames": [ { "car": { "throttle": t, "brake": b, "steer": s,
//                            "handbrake": false, "indicator": 0 } | null,
//                   "clicks"?: [ "<object path>", ... ] }, ... ] }
//
// Numbers are written as doubles, which hold every float exactly, so the
// inputs read back bit for bit.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/replay_clock.h"
#include "engine/core/prefs_file.h"

namespace cargame {

class ReplayFile {
  public:
    static constexpr std::string_view kFormat = "cargame-replay";
    static constexpr int kVersion = 1;
    // The command line's bounds of a frame step and of a level.
    static constexpr double kShortestFrameStep = 1e-4;
    static constexpr double kLongestFrameStep = 1.0;
    static constexpr int kLastLevel = 9;
    // A frame takes about 110 bytes, so this is some ten minutes of driving at
    // 60 frames a second, where a level takes one to three; the worst file
    // under it (nested brackets) parses within 200 MB, where a gigabyte of
    // text took five.
    static constexpr size_t kMaxBytes = size_t{4} << 20;

    // The player's car's inputs, as its next physics steps use them.
    struct CarInputs {
        float throttle = 0;
        float brake = 0;
        float steer = 0;
        bool handbrake = false;
        int32_t indicator = 0;
    };
    struct Frame {
        // Nothing when there was no active player car.
        std::optional<CarInputs> car;
        // Object paths of the buttons pressed after the frame, in order.
        std::vector<std::string> clicks;
    };

    uint64_t seed = 0;
    double frame_step = 1.0 / 60.0;
    // Empty: the run booted from the build list's first scene.
    std::string scene;
    std::optional<int> level;
    engine::PrefsData start_save;
    ReplayClock::Start clock;
    std::vector<Frame> frames;

    nlohmann::json to_json() const;
    // Nothing, with *why saying what is wrong, for a document that is not a
    // replay this game can play.
    static std::optional<ReplayFile> from_json(const nlohmann::json& doc, std::string* why);

    // Through a temporary beside the file, so a failed write leaves any
    // earlier file as it was, and never through a link planted at either
    // name. False with *why on failure, and for a recording over kMaxBytes,
    // which could not be read back.
    bool write(const std::filesystem::path& path, std::string* why) const;
    // Nothing, with *why, for a file that cannot be read, parsed or played;
    // what is not a regular file of at most kMaxBytes is refused unread.
    static std::optional<ReplayFile> read(const std::filesystem::path& path, std::string* why);
    // The document in `bytes`; nothing, with *why worded to follow the
    // file's name ("is not a JSON document", "is refused: frames[3]: ...").
    static std::optional<ReplayFile> parse(std::string_view bytes, std::string* why);
};

}  // namespace cargame
