/*
 * Checks that a file is replaced as a whole or not at all. A test calls create() for a target
 * path, writes through writer() and then calls commit(); until that succeeds, the target keeps its
 * old state. Text written with \n arrives as \r\n. Each test works in a folder of its own and
 * mostly ends by counting its entries, which would show a temporary file left behind there.
 */
#include "plg/replacing_file.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

class ReplacingFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name together keep tests that run at the same time out of each
        // other's folders.
        dir = fs::temp_directory_path() /
              ("plg-replace-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string read(const fs::path &p) {
        std::ifstream f(p, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    // Counts direct children only: a subfolder is one entry, whatever it holds.
    std::size_t entries() {
        return std::distance(fs::directory_iterator(dir), fs::directory_iterator());
    }
    fs::path dir;
};

TEST_F(ReplacingFileTest, CommitPutsTheFileInPlace) {
    std::string error;
    auto file = plg::ReplacingFile::create(dir / "a.plg", error);
    ASSERT_TRUE(file) << error;
    file->writer() << "x 0 0\n";
    EXPECT_FALSE(fs::exists(dir / "a.plg"));
    ASSERT_TRUE(file->commit(error)) << error;
    EXPECT_EQ(read(dir / "a.plg"), "x 0 0\r\n");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(ReplacingFileTest, UncommittedLeavesTheOldFile) {
    std::ofstream(dir / "a.plg") << "old";
    {
        // The inner scope destroys the file without a commit, after the flush has pushed the new
        // text out of the stream.
        std::string error;
        auto file = plg::ReplacingFile::create(dir / "a.plg", error);
        ASSERT_TRUE(file);
        file->writer() << "new\n";
        file->writer().flush();
    }
    EXPECT_EQ(read(dir / "a.plg"), "old");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(ReplacingFileTest, KeepsTheModeOfTheFileItReplaces) {
    std::ofstream(dir / "a.plg") << "old";
    fs::permissions(dir / "a.plg",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    std::string error;
    auto file = plg::ReplacingFile::create(dir / "a.plg", error);
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->commit(error));
    EXPECT_EQ(fs::status(dir / "a.plg").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(ReplacingFileTest, ReplacesTheFileALinkNamesAndKeepsTheLink) {
    fs::create_directories(dir / "shared");
    std::ofstream(dir / "shared" / "material.def") << "OLD 1\n";
    // A relative link target is resolved from the folder of the link, not from the working
    // directory.
    fs::create_symlink(fs::path("shared") / "material.def", dir / "material.def");
    std::string error;
    auto file = plg::ReplacingFile::create(dir / "material.def", error);
    ASSERT_TRUE(file) << error;
    file->writer() << "NEW 2\n";
    ASSERT_TRUE(file->commit(error)) << error;
    EXPECT_TRUE(fs::is_symlink(dir / "material.def"));
    EXPECT_EQ(read(dir / "shared" / "material.def"), "NEW 2\r\n");
    EXPECT_EQ(entries(), 2u);
}

TEST_F(ReplacingFileTest, RefusesADirectoryOrAMissingFolder) {
    fs::create_directory(dir / "d.plg");
    std::string error;
    EXPECT_FALSE(plg::ReplacingFile::create(dir / "d.plg", error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(plg::ReplacingFile::create(dir / "missing" / "a.plg", error));
    // Only d.plg is there: neither refusal left a file behind or created the missing folder.
    EXPECT_EQ(entries(), 1u);
}

} // namespace
