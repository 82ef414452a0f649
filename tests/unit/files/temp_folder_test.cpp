// The temporary folders of QA runs and replays: a killed run's folder is
// cleared at the next start, while a living run's folder, a young one and
// anything that is not one of the game's own stay.

#include "app/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
using cargame::TempFolder;

class TempFolders : public ::testing::Test {
  protected:
    TempFolders() : outer_("cargame-temp-test-") {
        if (const char* was = std::getenv("TMPDIR")) tmpdir_was_ = was;
        ::setenv("TMPDIR", outer_.path().c_str(), 1);
    }
    ~TempFolders() override {
        if (tmpdir_was_)
            ::setenv("TMPDIR", tmpdir_was_->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }

    const fs::path& outer_path() const { return outer_.path(); }

    // A folder as a killed run leaves it: a save inside, last changed long ago.
    fs::path left_behind(const std::string& name) {
        const fs::path folder = outer_path() / name;
        fs::create_directories(folder);
        std::ofstream(folder / "prefs.json") << "{}";
        make_old(folder);
        return folder;
    }
    static void make_old(const fs::path& folder) {
        fs::last_write_time(folder, fs::file_time_type::clock::now() - TempFolder::kStaleAfter -
                                        std::chrono::minutes(1));
    }

  private:
    TempFolder outer_;
    std::optional<std::string> tmpdir_was_;
};

TEST_F(TempFolders, OnlyTheFoldersOfKilledRunsAreRemoved) {
    const fs::path killed_qa = left_behind("cargame-qa-Ab12Cd");
    const fs::path killed_replay = left_behind("cargame-replay-zz9ZZ9");
    const fs::path other_kind = left_behind("cargame-replay-test-Ab12Cd");
    const fs::path too_short = left_behind("cargame-qa-Ab12C");
    const fs::path young = outer_path() / "cargame-qa-Young1";
    fs::create_directories(young);
    const fs::path plain_file = outer_path() / "cargame-qa-File12";
    std::ofstream(plain_file) << "x";
    const fs::path link = outer_path() / "cargame-qa-Link12";
    fs::create_directory_symlink(killed_replay, link);
    // A run still going, its folder as old as a killed one's.
    const TempFolder living(TempFolder::kQaPrefix);
    make_old(living.path());

    EXPECT_EQ(TempFolder::remove_stale(TempFolder::kQaPrefix), 1);
    EXPECT_EQ(TempFolder::remove_stale(TempFolder::kReplayPrefix), 1);
    EXPECT_FALSE(fs::exists(killed_qa));
    EXPECT_FALSE(fs::exists(killed_replay));
    for (const fs::path& kept : {other_kind, too_short, young, plain_file, living.path()})
        EXPECT_TRUE(fs::exists(kept)) << kept;
    EXPECT_TRUE(fs::is_symlink(link));
}

TEST_F(TempFolders, AFolderGoesWithItsOwnerAndIsLockedMeanwhile) {
    fs::path path;
    {
        const TempFolder a(TempFolder::kQaPrefix);
        const TempFolder b(TempFolder::kQaPrefix);
        path = a.path();
        EXPECT_NE(a.path(), b.path());
        EXPECT_EQ(a.path().parent_path(), outer_path());
        std::ofstream(a.path() / "prefs.json") << "{}";
        make_old(a.path());
        EXPECT_EQ(TempFolder::remove_stale(TempFolder::kQaPrefix), 0);
    }
    EXPECT_FALSE(fs::exists(path));
}

}  // namespace
