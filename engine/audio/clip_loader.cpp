#include "engine/audio/clip_loader.h"

#include <system_error>

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// Clip names come from content files and the console: a plain file name,
// never a path that could reach outside the sounds folder.
bool is_plain_name(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

}  // namespace

void install_clip_loader(std::vector<std::filesystem::path> roots) {
    AssetLibrary::instance().set_loader(
        AudioClip::kAssetKind,
        [roots = std::move(roots)](const std::string& name) -> std::unique_ptr<Asset> {
            if (!is_plain_name(name)) {
                Log::error("clip name \"" + name +
                           "\" is refused: it must be a plain file name in sounds/");
                return nullptr;
            }
            for (const auto& root : roots) {
                std::filesystem::path file = root / "sounds" / (name + ".wav");
                std::error_code ec;
                if (std::filesystem::is_regular_file(file, ec)) return AudioClip::load_file(file);
            }
            return nullptr;
        });
}

}  // namespace engine
