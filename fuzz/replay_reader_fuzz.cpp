// Feeds arbitrary bytes to the replay reader, as `--replay` reads a file from
// outside. Whatever it takes must write and read back to the same document,
// or a recording would not replay as it was made; whatever it refuses must
// say why, on one line.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/replay_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string why;
    const std::optional<cargame::ReplayFile> file = cargame::ReplayFile::parse(bytes, &why);
    if (!file) {
        if (why.empty() || why.find_first_of("\r\n") != std::string::npos) std::abort();
        return 0;
    }
    const nlohmann::json doc = file->to_json();
    const std::optional<cargame::ReplayFile> again = cargame::ReplayFile::parse(doc.dump(), &why);
    if (!again || again->to_json() != doc) std::abort();
    return 0;
}
