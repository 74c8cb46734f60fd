// A name server that never answers: no frame waits for it. The test runs in namespaces of
// its own (user, mount, network) with its own resolv.conf pointing at a silent server on
// the namespace's loopback; where the system refuses the namespaces it says so and skips.
#include "engine/platform/http/http.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <arpa/inet.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace brakmoor {
namespace {

constexpr int kRefused = 77;  // the child could not make its namespaces

bool WriteText(const char* path, const std::string& text) {
    const int fd = open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    return ok;
}

// User, mount and network namespaces with the loopback up and resolv.conf replaced.
std::string EnterNamespaces(const std::string& resolvConf) {
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS | CLONE_NEWNET) != 0) return std::string("unshare: ") + std::strerror(errno);
    WriteText("/proc/self/setgroups", "deny");
    if (!WriteText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !WriteText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
        return "cannot map the user into the namespace";
    }
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return std::string("mount: ") + std::strerror(errno);
    if (mount(resolvConf.c_str(), "/etc/resolv.conf", nullptr, MS_BIND, nullptr) != 0) {
        return std::string("bind resolv.conf: ") + std::strerror(errno);
    }
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    const bool up = fd >= 0 && ioctl(fd, SIOCGIFFLAGS, &request) == 0 &&
                    (request.ifr_flags |= IFF_UP, ioctl(fd, SIOCSIFFLAGS, &request) == 0);
    if (fd >= 0) close(fd);
    return up ? std::string() : std::string("loopback: ") + std::strerror(errno);
}

// Takes queries on 127.0.0.1:53 and answers none.
int SilentNameServer() {
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(53);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return -1;
    return fd;
}

// The child's verdict: 0, kRefused, or 1 with the reason on stderr.
int SlowestPollInAResolveThatNeverEnds(const std::string& resolvConf) {
    if (const std::string why = EnterNamespaces(resolvConf); !why.empty()) {
        std::fprintf(stderr, "%s\n", why.c_str());
        return kRefused;
    }
    const int server = SilentNameServer();
    if (server < 0) {
        std::fprintf(stderr, "cannot bind the silent name server: %s\n", std::strerror(errno));
        return 1;
    }
    Http client;
    client.SetTimeouts(1000, 1500);
    HttpRequest request = client.GetText("http://promo.brakmoor.test/promo");
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    double slowestMs = 0;
    while (!request.isDone() && Clock::now() - start < std::chrono::seconds(20)) {
        const auto before = Clock::now();
        client.Poll();
        slowestMs = std::max(slowestMs, std::chrono::duration<double, std::milli>(Clock::now() - before).count());
        usleep(5000);  // a frame's other work
    }
    const double totalMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (!request.isDone()) {
        std::fprintf(stderr, "the request never ended\n");
        return 1;
    }
    if (request.succeeded()) {
        std::fprintf(stderr, "the request succeeded without a name server\n");
        return 1;
    }
    std::fprintf(stderr, "ended after %.0f ms (%s); slowest poll %.1f ms\n", totalMs, request.errorText().c_str(),
                 slowestMs);
    return slowestMs < 100 && totalMs < 5000 ? 0 : 1;
}

TEST(HttpResolver, ANameServerThatNeverAnswersStallsNoFrame) {
    char folder[] = "/tmp/brakmoor-resolver-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string resolvConf = std::string(folder) + "/resolv.conf";
    // One try that waits half a minute: far past the request's own time limit.
    std::FILE* file = std::fopen(resolvConf.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("nameserver 127.0.0.1\noptions timeout:30 attempts:1\n", file);
    std::fclose(file);

    int pipes[2];
    ASSERT_EQ(pipe(pipes), 0);
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(pipes[1], STDERR_FILENO);
        close(pipes[0]);
        _exit(SlowestPollInAResolveThatNeverEnds(resolvConf));
    }
    close(pipes[1]);
    std::string said;
    char buffer[512];
    for (ssize_t got; (got = read(pipes[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<size_t>(got));
    close(pipes[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    unlink(resolvConf.c_str());
    rmdir(folder);
    ASSERT_TRUE(WIFEXITED(status)) << said;
    if (WEXITSTATUS(status) == kRefused) GTEST_SKIP() << "the system refuses private namespaces here: " << said;
    EXPECT_EQ(WEXITSTATUS(status), 0) << said;
    RecordProperty("resolver", said);
}

}  // namespace
}  // namespace brakmoor
