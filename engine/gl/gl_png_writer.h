#pragma once
// Writes a frame read back from the GL backend as a PNG file (screenshots),
// replacing the file whole through SafeFile.

#include <filesystem>
#include <string>

#include "engine/gl/gl_frame_target.h"

namespace engine {

// False with *why when the image is empty or the file cannot be written; the
// folder must exist.
bool write_png(const GlImage& image, const std::filesystem::path& path, std::string* why);

}  // namespace engine
