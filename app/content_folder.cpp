#include "app/content_folder.h"

#include <cstdlib>
#include <system_error>

namespace cargame {

namespace {

// A content folder holds its build list.
constexpr const char* kBuildList = "build.json";

}  // namespace

std::vector<std::filesystem::path> ContentFolder::candidates(
    const std::filesystem::path& executable) {
    const std::filesystem::path beside = executable.parent_path();
    return {beside / "content", (beside / ".." / "share" / "games" / "cargame").lexically_normal()};
}

std::optional<std::filesystem::path> ContentFolder::find(const std::filesystem::path& executable) {
    // A folder named by hand is taken as it is: what is wrong with it is
    // said when it loads.
    if (const char* dir = std::getenv("CARGAME_CONTENT"); dir && *dir) return dir;
    for (const std::filesystem::path& place : candidates(executable)) {
        std::error_code error;
        if (std::filesystem::is_regular_file(place / kBuildList, error)) return place;
    }
    return std::nullopt;
}

std::filesystem::path ContentFolder::this_executable(const char* argv0) {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) return self;
    return std::filesystem::absolute(argv0 ? argv0 : "cargame", error);
}

std::string ContentFolder::listed(const std::vector<std::filesystem::path>& places) {
    std::string text;
    for (const std::filesystem::path& place : places) text += "  " + place.string() + "\n";
    return text;
}

}  // namespace cargame
