// The log file as another process, or the next start, finds it: every line is there
// whole, its newline included, as soon as Log returns.

#include "engine/core/log.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace brakmoor {
namespace {

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class LogFile : public testing::Test {
protected:
    void SetUp() override { Log::SetEchoToStderr(false); }
    void TearDown() override {
        Log::CloseFile();
        Log::SetEchoToStderr(true);
    }
    std::string path() const { return folder.root() + "/brakmoor.log"; }
    TempData folder;
};

TEST_F(LogFile, EachLineIsInTheFileWithItsNewlineOnceWritten) {
    ASSERT_TRUE(Log::OpenFile(path()));
    Log::Info("OnSceneLoaded: {}", "world_1");
    EXPECT_EQ(Read(path()), "OnSceneLoaded: world_1\n");
    const std::string longLine(100000, 'x');  // past any stdio buffer
    Log::Warning("{}", longLine);
    EXPECT_EQ(Read(path()), "OnSceneLoaded: world_1\nwarning: " + longLine + "\n");
}

// A process that stops after its last line, and the next one opening the same file.
TEST_F(LogFile, TheNextStartAppendsAfterTheLastWholeLine) {
    ASSERT_TRUE(Log::OpenFile(path()));
    Log::Info("OnSceneLoaded: world_1");
    ASSERT_TRUE(Log::OpenFile(path()));
    Log::Info("audio: dummy at 44100 Hz");
    EXPECT_EQ(Read(path()), "OnSceneLoaded: world_1\naudio: dummy at 44100 Hz\n");
}

TEST_F(LogFile, AFileThatCannotBeOpenedIsRefused) {
    EXPECT_FALSE(Log::OpenFile(folder.root() + "/no/such/folder/brakmoor.log"));
    Log::Info("goes nowhere, and nothing breaks");
}

}  // namespace
}  // namespace brakmoor
