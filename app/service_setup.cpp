#include "app/service_setup.h"

#include <filesystem>
#include <system_error>

#include "engine/app/application.h"
#include "engine/core/log.h"
#include "packages/analytics/analytics.h"

namespace cargame {

void connect_services(engine::Application& app) {
    const std::filesystem::path& folder = app.options().save_dir;
    // The store makes the folder when it first saves; events may come sooner.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        engine::Log::error("cannot make the save folder " + folder.string() + ": " +
                           error.message());
    analytics::Analytics::set_output_folder(folder);
}

}  // namespace cargame
