// Reading files from outside and writing the game's own: a FIFO must not
// hang, a huge file must not be held, a planted link must not be followed.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "engine/core/bounded_file.h"
#include "engine/core/safe_file.h"
#include "tests/unit/prefs/prefs_test_support.h"

namespace {

using engine::BoundedFile;
using engine::SafeFile;
using prefs_test::TempDir;

TEST(BoundedFileTest, OnlyARegularFileWithinTheBoundIsRead) {
    TempDir dir;
    const auto small = dir.path() / "small";
    const auto big = dir.path() / "big";
    const auto fifo = dir.path() / "fifo";
    prefs_test::write_file(small, "0123456789");
    // One byte over the limit of 10 used below, while the small file is exactly 10 bytes and must
    // still be accepted.
    prefs_test::write_file(big, std::string(11, 'x'));
    // Opening a FIFO for reading normally blocks until a writer appears, and none does here, so a
    // reader that simply opened it would stall the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    struct Case {
        std::filesystem::path path;
        BoundedFile::State state;
        std::string trouble;
    };
    const Case cases[] = {
        {small, BoundedFile::State::Ok, "is fine"},
        {big, BoundedFile::State::TooLarge, "is larger than the 10 bytes a script may take"},
        {fifo, BoundedFile::State::NotRegular, "is not a regular file"},
        {dir.path(), BoundedFile::State::NotRegular, "is not a regular file"},
        {"/dev/zero", BoundedFile::State::NotRegular, "is not a regular file"},
        {dir.path() / "none", BoundedFile::State::Missing, "is missing"},
    };
    for (const Case& c : cases) {
        const BoundedFile::Read read = BoundedFile::read(c.path, 10);
        EXPECT_EQ(read.state, c.state) << c.path;
        EXPECT_EQ(BoundedFile::trouble(read, 10, "a script"), c.trouble) << c.path;
        // A refused file yields no bytes at all, not even the first 10 of the one that is too
        // large.
        if (c.state != BoundedFile::State::Ok) {
            EXPECT_TRUE(read.bytes.empty()) << c.path;
        }
    }
    EXPECT_EQ(BoundedFile::read(small, 10).bytes, "0123456789");
    // 4 << 20 is 4194304, so a megabyte here means 1024 * 1024 bytes.
    EXPECT_EQ(BoundedFile::size_text(4 << 20), "4 MB");
}

TEST(SafeFileTest, APlantedLinkIsReplacedNotFollowed) {
    TempDir dir;
    const auto victim = dir.path() / "victim";
    const auto out = dir.path() / "out.bin";
    prefs_test::write_file(victim, "keep me");
    std::filesystem::create_symlink(victim, out);
    // The temporary name gets a link as well: a replace that wrote through it would overwrite the
    // victim even if it handled the final name correctly.
    std::filesystem::create_symlink(victim, SafeFile::temporary_of(out));

    std::string why;
    ASSERT_TRUE(SafeFile::replace(out, "new bytes", &why)) << why;
    EXPECT_EQ(prefs_test::read_file(victim), "keep me");
    EXPECT_FALSE(std::filesystem::is_symlink(out));
    EXPECT_EQ(prefs_test::read_file(out), "new bytes");
    // exists follows links and the victim is still there, so a planted link left at the temporary
    // name would be noticed too.
    EXPECT_FALSE(std::filesystem::exists(SafeFile::temporary_of(out)));

    // The parent folder is not created on demand; the call returns false and gives the reason.
    EXPECT_FALSE(SafeFile::replace(dir.path() / "no-folder" / "x", "y", &why));
    EXPECT_NE(why.find("cannot create"), std::string::npos) << why;
}

}  // namespace
