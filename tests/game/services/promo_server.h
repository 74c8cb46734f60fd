#pragma once
// A promotion service on 127.0.0.1 for one test, run on its own thread: each case lives
// under a base path of its own ("/good", "/status500", ...), so a case's base address is
// Base("good"). Every handler ends by itself within a few seconds.

#include <httplib.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace brakmoor {

class PromoServer {
public:
    PromoServer();
    ~PromoServer();
    PromoServer(const PromoServer&) = delete;
    PromoServer& operator=(const PromoServer&) = delete;

    std::string Base(const std::string& caseName) const;
    // Paths requested so far, in order.
    std::vector<std::string> paths() const;

    // A good answer for a promotion whose picture is imageFile.
    static std::string GoodBody(const std::string& imageFile = "game.png",
                                const std::string& link = "https://play.example.org/store/apps/details?id=org.example.tower");
    static std::string PngBytes(int width, int height);

private:
    void Serve(const std::string& pattern, httplib::Server::Handler handler);

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> paths_;
};

// A base address on 127.0.0.1 where nothing listens.
std::string ClosedBase();

}  // namespace brakmoor
