/*
 * Lists the files of one folder by extension and formats paths for messages. Extensions are
 * matched exactly, dot and case included, and subfolders are not entered. File system errors are
 * not thrown: they end the listing or leave out the entry.
 */
#include "engine/content/content_files.h"

#include <algorithm>
#include <system_error>

namespace engine {

std::string shown_path(const std::filesystem::path& path) {
    return path.lexically_normal().generic_string();
}

std::vector<std::filesystem::path> content_files(const std::filesystem::path& folder,
                                                 const std::vector<std::string>& extensions) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string extension = it->path().extension().string();
        std::error_code type_error;
        if (std::find(extensions.begin(), extensions.end(), extension) != extensions.end() &&
            std::filesystem::is_regular_file(it->path(), type_error))
            files.push_back(it->path());
    }
    // directory_iterator gives entries in no set order.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace engine
