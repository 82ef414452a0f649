#include "engine/app/application.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/prefs.h"
#include "engine/platform/headless_platform.h"
#include "tests/unit/prefs/prefs_test_support.h"

#include <gtest/gtest.h>

#include <memory>

// The application hands the store to its background saver between frames,
// never while an operation of the frame is halfway through.

namespace engine {
namespace {

using prefs_test::TempDir;

TEST(PrefsFrameEndTest, TheSaverWritesWhatAFrameEndedWithNeverItsMiddle) {
    TempDir dir;
    AppOptions options;
    options.save_dir = dir.path();
    Application app(options, std::make_unique<HeadlessPlatform>());
    Prefs& prefs = app.prefs();
    const PrefsData level_end{
        {"UserMoney", 2800}, {"TotalScore", 100}, {"UnlockLevelParkingMode", 1}};

    // A level end's three writes in one frame, the saver run after each.
    MainThreadQueue::instance().post([&] {
        prefs.set_int("UserMoney", 2800);
        prefs.flush_in_background();
        prefs.set_int("TotalScore", 100);
        prefs.flush_in_background();
        prefs.set_int("UnlockLevelParkingMode", 1);
        prefs.flush_in_background();
    });
    app.tick(app.frame_step());
    EXPECT_FALSE(std::filesystem::exists(dir.main()));
    prefs.flush_in_background();
    EXPECT_EQ(prefs_test::decode_file(dir.main()), level_end);
}

}  // namespace
}  // namespace engine
