// The families of ordinary export content that the import benchmark reads at 2 GiB, here at a few
// buffers' height: whatever field the blocks vary, the screen shows the newest blocks exactly as
// the generator, which lays them out from the layout rules alone, says it must.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "core/program_state.h"
#include "exchange/files/import_file.h"
#include "exchange/import/saved_export_import.h"
#include "support/scratch_folder.h"
#include "support/test_console.h"
#include "support/test_data.h"

namespace {

// Tall enough for a few blocks, low enough that the oldest ones scroll away.
constexpr int kBufferRows = 100;
constexpr int kBlocks = 12;

// The generator's output, line by line; fails the test when it does not end well.
std::vector<std::string> RunGenerator(const std::string& arguments) {
    const std::string command =
        "/usr/bin/python3 " + TestData::Path("../support/export_families.py") + " " + arguments;
    std::vector<std::string> lines;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << command;
        return lines;
    }
    std::string output;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        output.append(buffer, n);
    }
    const int status = ::pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    std::istringstream stream(output);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(ImportContentFamilies, EachFamilyShowsItsNewestBlocksAsLaidOut) {
    if (::access("/usr/bin/python3", X_OK) != 0) {
        GTEST_SKIP() << "/usr/bin/python3 is missing, so the generator cannot run";
    }
    Program::Initialize();
    ScratchFolder dir;
    const std::vector<std::string> families = RunGenerator("list");
    ASSERT_GE(families.size(), 12u);
    for (const std::string& family : families) {
        SCOPED_TRACE(family);
        const std::string path = dir / (family + ".txt");
        const std::vector<std::string> expected = RunGenerator("screen " + family + " " + path + " " +
                                                               std::to_string(kBlocks) + " 120 " +
                                                               std::to_string(kBufferRows));
        ASSERT_EQ(expected.size(), static_cast<std::size_t>(kBufferRows));
        TestConsole console(120, 30, kBufferRows);
        Platform::ScopedConsole scoped(console);
        console.QueuePause();
        console.QueueKey(Platform::Key::Enter, U'\r');
        Program::ImportFile file(path);
        Program::ImportSavedFile(file);
        EXPECT_EQ(console.PendingInput(), 0u);
        EXPECT_EQ(console.Rows(0, kBufferRows - 1), expected);
    }
}

}  // namespace
