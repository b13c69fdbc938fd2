/*
 * Tests two existence checks for export paths. ExportFileExists counts a file but neither a folder
 * nor a dangling link. ExportNameTaken also counts every symbolic link, whether dangling or
 * pointing at a folder, but not a plain folder or a missing name.
 */
#include "exchange/files/export_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/scratch_folder.h"

namespace {

class ExportFile : public testing::Test {
protected:
    ScratchFolder folder;
};

TEST_F(ExportFile, ExistenceMeansAFileNotAFolder) {
    WriteFileBytes(folder / "there.enc", "");
    std::filesystem::create_directory(folder.Path() / "folder.enc");
    EXPECT_TRUE(Program::ExportFileExists(folder / "there.enc"));
    EXPECT_FALSE(Program::ExportFileExists(folder / "folder.enc"));
    EXPECT_FALSE(Program::ExportFileExists(folder / "nothing.enc"));
}

TEST_F(ExportFile, EveryLinkIsATakenNameForAnExport) {
    WriteFileBytes(folder / "there.enc", "");
    std::filesystem::create_directory(folder.Path() / "folder.enc");
    // This link points at nothing, yet its name must still count as taken, while ExportFileExists
    // reports false for it.
    std::filesystem::create_symlink("nowhere.enc", folder.Path() / "dangling.enc");
    std::filesystem::create_symlink("folder.enc", folder.Path() / "to-folder.enc");
    EXPECT_TRUE(Program::ExportNameTaken(folder / "there.enc"));
    EXPECT_TRUE(Program::ExportNameTaken(folder / "dangling.enc"));
    EXPECT_TRUE(Program::ExportNameTaken(folder / "to-folder.enc"));
    EXPECT_FALSE(Program::ExportNameTaken(folder / "folder.enc"));
    EXPECT_FALSE(Program::ExportNameTaken(folder / "nothing.enc"));
    EXPECT_FALSE(Program::ExportFileExists(folder / "dangling.enc")) << "an import finds no file there";
}

}  // namespace
