// Feeds arbitrary bytes to the preference file decoder, the one place where a
// file from outside the game enters it. Whatever decodes must encode and
// decode again to the same data, or the next save would lose it; whatever is
// refused must say why (files over the size bound included).

#include "engine/core/prefs_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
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
    const std::string encoded = engine::PrefsFile::encode(*decoded);
    // A compact hand-made file near the size bound can grow past it once
    // indented; the writer refuses such a store with an error and keeps the
    // old file whole, so no round trip is owed.
    if (encoded.size() > engine::PrefsFile::kMaxBytes) return 0;
    const std::optional<engine::PrefsData> again = engine::PrefsFile::decode(encoded, nullptr);
    if (!again || *again != *decoded) std::abort();
    return 0;
}
