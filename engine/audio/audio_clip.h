#pragma once
// A sound of content/sounds. The model needs its length; the sound backend
// reads the samples from `path`.

#include <filesystem>
#include <memory>

#include "engine/core/asset.h"
#include "engine/core/type_registry.h"

namespace engine {

class AudioClip : public Asset {
  public:
    using Base = void;
    static constexpr const char* kTypeName = "AudioClip";
    static constexpr const char* kAssetKind = "clip";
    static void describe(TypeInfo<AudioClip>& t);

    AudioClip(std::string name, float length_seconds, std::filesystem::path path = {});
    const char* asset_kind() const override { return kAssetKind; }

    // Reads a WAV header (RIFF/WAVE with fmt and data chunks); nullptr, with
    // one error naming the file, when it is missing, not a WAV file or cut
    // short. The name is the file stem.
    static std::unique_ptr<AudioClip> load_file(const std::filesystem::path& path);

    float length() const { return length_; }
    const std::filesystem::path& path() const { return path_; }

  private:
    float length_;
    std::filesystem::path path_;
};

}  // namespace engine
