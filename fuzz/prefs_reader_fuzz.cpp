// Feeds arbitrary bytes to the preference file decoder, the one place where a
// file from outside the game enters it. Whatever decodes must encode and
// decode again to the same data, or the next save would lose it.

#include "engine/core/prefs_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string why;
    const std::optional<engine::PrefsData> decoded = engine::PrefsFile::decode(bytes, &why);
    if (!decoded) {
        if (why.empty()) std::abort();
        return 0;
    }
    const std::optional<engine::PrefsData> again =
        engine::PrefsFile::decode(engine::PrefsFile::encode(*decoded), nullptr);
    if (!again || *again != *decoded) std::abort();
    return 0;
}
