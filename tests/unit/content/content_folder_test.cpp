// The game finds its content wherever its tree was put: next to the binary in
// a build tree, beside usr/games in a package's tree, or where
// CARGAME_CONTENT says; with none of them it finds nothing rather than a
// folder that does not hold the game.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/content_folder.h"
#include "app/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using cargame::ContentFolder;

class ContentFolderTest : public ::testing::Test {
  protected:
    ContentFolderTest() { unsetenv("CARGAME_CONTENT"); }
    ~ContentFolderTest() override { unsetenv("CARGAME_CONTENT"); }

    // A content folder: one that holds a build list.
    fs::path content_at(const fs::path& relative) {
        const fs::path folder = root.path() / relative;
        fs::create_directories(folder);
        std::ofstream(folder / "build.json") << "{}";
        return folder;
    }

    cargame::TempFolder root{"cargame-content-folder-"};
    fs::path game() { return root.path() / "usr" / "games" / "cargame"; }
};

TEST_F(ContentFolderTest, APackagesTreeHasItBesideUsrGames) {
    const fs::path shared = content_at("usr/share/games/cargame");
    EXPECT_EQ(ContentFolder::find(game()), shared);
    // Next to the binary comes first, as in a build tree.
    const fs::path beside = content_at("usr/games/content");
    EXPECT_EQ(ContentFolder::find(game()), beside);
}

TEST_F(ContentFolderTest, AFolderWithoutTheBuildListIsNotTheContent) {
    fs::create_directories(root.path() / "usr/share/games/cargame/scenes");
    EXPECT_FALSE(ContentFolder::find(game()).has_value());
    EXPECT_EQ(ContentFolder::candidates(game()).size(), 2u);
}

TEST_F(ContentFolderTest, CargameContentIsTakenAsItIs) {
    content_at("usr/share/games/cargame");
    setenv("CARGAME_CONTENT", "/somewhere/else", 1);
    EXPECT_EQ(ContentFolder::find(game()), fs::path("/somewhere/else"));
}

}  // namespace
