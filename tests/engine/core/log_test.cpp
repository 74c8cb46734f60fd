// The log file as another process, or the next start, finds it: every line is there
// whole, its newline included, as soon as Log returns.

#include "engine/core/log.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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

// Standard error as a datagram socket keeps every write apart, as it was made: each line
// leaves in one write with its newline, so a process that ends between two writes never
// leaves a line without its end for the next process's first line to run into.
TEST_F(LogFile, EachLineLeavesInOneWriteWithItsNewline) {
    int sockets[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_DGRAM, 0, sockets), 0);
    const int room = 1 << 20;  // the kernel keeps it to its own limit, still room for one long line
    setsockopt(sockets[0], SOL_SOCKET, SO_SNDBUF, &room, sizeof room);
    setsockopt(sockets[1], SOL_SOCKET, SO_RCVBUF, &room, sizeof room);
    const int savedStderr = dup(STDERR_FILENO);
    ASSERT_GE(dup2(sockets[0], STDERR_FILENO), 0);
    Log::SetEchoToStderr(true);
    Log::Warning("OnSceneLoaded: {}", "world_1");
    const std::string longLine(100000, 'x');  // past any stdio buffer
    Log::Warning("{}", longLine);
    Log::SetEchoToStderr(false);
    dup2(savedStderr, STDERR_FILENO);
    close(savedStderr);
    close(sockets[0]);
    std::vector<std::string> writes;
    std::string buffer(1 << 18, '\0');
    for (ssize_t size; (size = recv(sockets[1], buffer.data(), buffer.size(), MSG_DONTWAIT)) >= 0;) {
        writes.emplace_back(buffer.data(), static_cast<size_t>(size));
    }
    close(sockets[1]);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0], "warning: OnSceneLoaded: world_1\n");
    EXPECT_EQ(writes[1], "warning: " + longLine + "\n");
}

TEST_F(LogFile, AFileThatCannotBeOpenedIsRefused) {
    EXPECT_FALSE(Log::OpenFile(folder.root() + "/no/such/folder/brakmoor.log"));
    Log::Info("goes nowhere, and nothing breaks");
}

}  // namespace
}  // namespace brakmoor
