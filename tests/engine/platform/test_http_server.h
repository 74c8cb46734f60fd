#pragma once
// A real HTTP server on 127.0.0.1 with well-behaved and misbehaving handlers, run on
// its own thread for one test. Every handler ends by itself within a few seconds.

#include <httplib.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace brakmoor {

class TestHttpServer {
public:
    TestHttpServer();
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    int port() const { return port_; }
    std::string Url(const std::string& path) const;
    // Requests that reached the server, by path.
    int Hits(const std::string& path) const;
    int TotalHits() const;

    static std::string PngBytes(int width, int height);
    static std::string JpegBytes(int width, int height);

private:
    void Count(const std::string& path);

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::map<std::string, int> hits_;
};

// A port on 127.0.0.1 where nothing listens: connecting is refused.
int ClosedPort();

// Accepts TCP connections (through the listen backlog) and never answers them.
class SilentServer {
public:
    SilentServer();
    ~SilentServer();
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// Answers every connection with the same bytes, whatever was asked, and closes it.
class RawServer {
public:
    explicit RawServer(std::string answer);
    ~RawServer();
    RawServer(const RawServer&) = delete;
    RawServer& operator=(const RawServer&) = delete;
    int port() const { return port_; }
    std::string Url() const;

private:
    std::string answer_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace brakmoor
