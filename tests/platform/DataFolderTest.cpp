/*
 * Tests how FindDataFolder picks a data folder for a given executable folder. Each test builds a
 * fresh tree under the temporary directory, named after the test so no two tests share one. The
 * tests check that a share/vorlenz folder counts only when it holds an examples folder, that the
 * layout one level above bin wins over one inside bin, and that an empty path gives an empty
 * result. A last test checks that ExecutableFolder names the folder holding the test_platform
 * binary.
 */
#include "platform/DataFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace platform {
namespace {

namespace fs = std::filesystem;

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Root = fs::temp_directory_path() /
               ("vorlenz_datafolder_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Removes leftovers of an interrupted earlier run, so each test starts from a tree holding
        // only bin.
        fs::remove_all(Root);
        fs::create_directories(Root / "bin");
    }
    void TearDown() override { fs::remove_all(Root); }

    fs::path Root;
};

TEST_F(DataFolderTest, InstalledLayoutBesideBin)
{
    fs::create_directories(Root / "share" / "vorlenz" / "examples");
    EXPECT_EQ(FindDataFolder(Root / "bin"), (Root / "share" / "vorlenz").lexically_normal());
}

TEST_F(DataFolderTest, BuildFolderBesideTheExecutable)
{
    fs::create_directories(Root / "bin" / "share" / "vorlenz" / "examples");
    EXPECT_EQ(FindDataFolder(Root / "bin"), Root / "bin" / "share" / "vorlenz");
}

TEST_F(DataFolderTest, InstalledLayoutWinsOverABuildFolder)
{
    fs::create_directories(Root / "share" / "vorlenz" / "examples");
    fs::create_directories(Root / "bin" / "share" / "vorlenz" / "examples");
    EXPECT_EQ(FindDataFolder(Root / "bin"), (Root / "share" / "vorlenz").lexically_normal());
}

TEST_F(DataFolderTest, AFolderWithoutExamplesDoesNotCount)
{
    fs::create_directories(Root / "share" / "vorlenz" / "help");
    // A share/vorlenz folder with only help in it is ignored, so nothing is found.
    EXPECT_TRUE(FindDataFolder(Root / "bin").empty());
    EXPECT_TRUE(FindDataFolder({}).empty());
}

TEST(ExecutableFolder, IsTheFolderOfTheRunningTest)
{
    const fs::path folder = ExecutableFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(fs::exists(folder / "test_platform"));
}

} // namespace
} // namespace platform
