/*
 * Runs an HTTP server on loopback whose base paths each act out one kind of answer: good, failed,
 * oversized, slow, looping, malformed or cut off. The constructor registers the routes through
 * Serve, binds a free port, starts the listening thread and waits briefly until it runs; the
 * destructor reverses this by raising stopping_, stopping the server and joining. Requests are
 * handled off the test's thread, so the recorded paths are guarded by mutex_. ClosedBase stands
 * apart and needs no server.
 */
#include "tests/game/services/promo_server.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace brakmoor {
namespace {

// The context is the std::string being filled. Appending keeps the image whole however many pieces
// the writer hands over.
void AppendBytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// The last segment needs at least one listed character and takes no slash, so a request with an
// empty name matches no promotion route and is not recorded either.
constexpr const char* kPromo = R"(/api/v1/getpromo/([A-Za-z0-9._-]+))";

}  // namespace

// Both arguments are pasted in unescaped, so a quote or backslash in them would break the JSON.
std::string PromoServer::GoodBody(const std::string& imageFile, const std::string& link) {
    return R"({"gameName": "Tower Rush", "gameDesc": "Stack the tower before the storm.", "gameLink": ")" + link +
           R"(", "packageID": "org.example.tower", "imageFile": ")" + imageFile + R"("})";
}

std::string PromoServer::PngBytes(int width, int height) {
    // Four bytes per pixel: 64 x 32 needs 8192.
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width * height * 4));
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = 0x20;
        // Green follows the pixel's index and wraps below 251: pixel 250 gets 250, pixel 251 gets
        // 0.
        pixels[i + 1] = static_cast<unsigned char>(i / 4 % 251);
        pixels[i + 2] = 0xc0;
        pixels[i + 3] = 0xff;
    }
    std::string bytes;
    stbi_write_png_to_func(AppendBytes, &bytes, width, height, 4, pixels.data(), width * 4);
    return bytes;
}

// Records the path before the handler runs, so a request counts even when its answer is an error
// or breaks off.
void PromoServer::Serve(const std::string& pattern, httplib::Server::Handler handler) {
    server_.Get(pattern, [this, handler](const httplib::Request& request, httplib::Response& response) {
        {
            // The lock covers just the push; the handler runs without it, so paths() need not wait
            // for an answer to be made.
            std::lock_guard lock(mutex_);
            paths_.push_back(request.path);
        }
        handler(request, response);
    });
}

PromoServer::PromoServer() {
    const auto json = [](std::string body) {
        return [body](const httplib::Request&, httplib::Response& response) {
            response.set_content(body, "application/json");
        };
    };
    const auto png = [](int width, int height) {
        // The picture is encoded once, at registration, and each request gets the same bytes.
        return [bytes = PngBytes(width, height)](const httplib::Request&, httplib::Response& response) {
            response.set_content(bytes, "image/png");
        };
    };
    const std::string promo = kPromo;
    Serve("/good" + promo, json(GoodBody()));
    Serve("/good/upload/game.png", png(64, 32));
    Serve("/status500" + promo, [](const auto&, auto& response) {
        response.status = 500;
        response.set_content("internal error", "text/plain");
    });
    // Leading spaces are legal JSON whitespace, so the 65536 extra bytes leave the answer well
    // formed and only its size is unusual.
    Serve("/huge" + promo, json(std::string(64 * 1024, ' ') + GoodBody()));
    Serve("/drip" + promo, [this](const auto&, auto& response) {
        // One byte every 100 ms for at most 5 s, ending early once the test is over.
        response.set_chunked_content_provider("application/json", [this, sent = 0](std::size_t, httplib::DataSink& sink) mutable {
            // The count starts at 0 for each response, and 50 pieces 100 ms apart make up the 5 s.
            // Checking stopping_ before each sleep lets shutdown go ahead after about one more
            // byte.
            if (stopping_ || sent >= 50) {
                sink.done();
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            ++sent;
            return sink.write(" ", 1);
        });
    });
    // Redirects to the path just asked for, so following it ends only at the client's own limit.
    Serve("/loop" + promo, [](const auto& request, auto& response) { response.set_redirect(request.path); });
    Serve("/badjson" + promo, json(R"({"gameName": "Tower Rush", "gameDesc": )"));
    // Valid JSON that lacks both gameLink and imageFile.
    Serve("/missing" + promo, json(R"({"gameName": "Tower Rush", "gameDesc": "Stack it.", "packageID": "org.example.tower"})"));
    // Only the link is unusual here: the picture route below answers properly, so a refusal cannot
    // come from the image.
    Serve("/scheme" + promo, json(GoodBody("game.png", "intent://run#Intent;scheme=sh;end")));
    Serve("/scheme/upload/game.png", png(64, 32));
    Serve("/notimage" + promo, json(GoodBody()));
    Serve("/notimage/upload/game.png", [](const auto&, auto& response) {
        response.set_content("<html>not a picture</html>", "image/png");
    });
    Serve("/bigimage" + promo, json(GoodBody()));
    Serve("/bigimage/upload/game.png", [](const auto&, auto& response) {
        response.set_content(std::string(200 * 1024, 'P'), "image/png");
    });
    Serve("/wideimage" + promo, json(GoodBody()));
    Serve("/wideimage/upload/game.png", png(1500, 8));
    Serve("/reset" + promo, [](const auto&, auto& response) {
        // Promises a whole promotion, sends part of it, then drops the connection.
        const std::string body = GoodBody();
        // The declared length is the full body, but half is written. Returning false makes httplib
        // give up the response, so the client sees fewer bytes than promised.
        response.set_content_provider(body.size(), "application/json",
                                      [body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                          if (offset > 0) return false;
                                          sink.write(body.data(), body.size() / 2);
                                          return false;
                                      });
    });

    // One answer per connection, so stopping never waits for an idle keep-alive.
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    // Thrown before the thread starts, so no joinable std::thread is left to be destroyed, which
    // would terminate the program.
    if (port_ <= 0) throw std::runtime_error("cannot bind the promotion server");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    for (int i = 0; i < 2000 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

PromoServer::~PromoServer() {
    // Raised before stop() so a dripping answer ends early. The join must finish before the
    // members go, since handlers use them through this.
    stopping_ = true;
    server_.stop();
    thread_.join();
}

std::string PromoServer::Base(const std::string& caseName) const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/" + caseName;
}

std::vector<std::string> PromoServer::paths() const {
    std::lock_guard lock(mutex_);
    return paths_;
}

std::string ClosedBase() {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        throw std::runtime_error("cannot bind a loopback socket");
    }
    socklen_t length = sizeof address;
    // Port 0 in the zeroed address let the system choose; this reads back the port it picked.
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);  // bound, never listened on, now closed: connecting is refused
    return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
}

}  // namespace brakmoor
