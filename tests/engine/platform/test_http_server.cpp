/*
 * Provides local peers for network tests, from a full HTTP server to bare sockets. Image bodies
 * are encoded in memory from a generated gradient, and some are then cut short or given false
 * dimensions. The HTTP server registers its routes first, binds a port the system picks, then
 * serves on its own thread, counting each routed request under a mutex. The socket servers share
 * one bind helper and differ in whether they accept. A stop flag, set first in the destructors
 * that join a thread, lets running loops end.
 */
#include "tests/engine/platform/test_http_server.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <vector>

namespace brakmoor {
namespace {

// 3 MiB, or 3145728 bytes; the chunked route reaches it after 48 chunks of 65536 bytes.
constexpr std::size_t kOverTextCap = 3u << 20;

// stb may deliver an image in several pieces, so each is appended to the string passed as context.
void AppendBytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// RGBA pixels, row by row without padding: red grows to the right, green downwards. Both sides
// must be at least 2, because the scale divides by side minus one. At width 16, x = 1 gives 17 and
// x = 15 gives 255.
std::vector<unsigned char> Gradient(int width, int height) {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width * height * 4));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            unsigned char* p = &pixels[static_cast<std::size_t>((y * width + x) * 4)];
            p[0] = static_cast<unsigned char>(x * 255 / (width - 1));
            p[1] = static_cast<unsigned char>(y * 255 / (height - 1));
            p[2] = 0x40;
            p[3] = 0xff;
        }
    }
    return pixels;
}

// A PNG whose header claims a picture far beyond the decode limit.
// IHDR width and height sit at offsets 16 and 20; the CRC is not checked before them.
std::string PngClaiming(const unsigned char (&size)[8]) {
    std::string png = TestHttpServer::PngBytes(2, 2);
    // Eight bytes replace eight, so every later offset stays put. PNG stores the high byte first:
    // 00 00 3e 80 reads as 0x3e80, which is 16000.
    png.replace(16, 8, reinterpret_cast<const char*>(size), 8);
    return png;
}

// 16000 x 16000: small enough for stb's own header check, a gigabyte of pixels.
std::string HugeDimensionsPng() { return PngClaiming({0x00, 0x00, 0x3e, 0x80, 0x00, 0x00, 0x3e, 0x80}); }
// 2^25 x 2^25: past stb's own limit, where it gives up on the type.
std::string VastDimensionsPng() { return PngClaiming({0x02, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00}); }

}  // namespace

std::string TestHttpServer::PngBytes(int width, int height) {
    std::string bytes;
    const std::vector<unsigned char> pixels = Gradient(width, height);
    stbi_write_png_to_func(AppendBytes, &bytes, width, height, 4, pixels.data(), width * 4);
    return bytes;
}

// The JPEG writer ignores the gradient's alpha byte; 95 is the quality out of 100.
std::string TestHttpServer::JpegBytes(int width, int height) {
    std::string bytes;
    const std::vector<unsigned char> pixels = Gradient(width, height);
    stbi_write_jpg_to_func(AppendBytes, &bytes, width, height, 4, pixels.data(), 95);
    return bytes;
}

TestHttpServer::TestHttpServer() {
    auto handle = [this](const std::string& pattern, httplib::Server::Handler handler) {
        // The wrapper counts before the handler answers, so a client holding its response already
        // finds the hit recorded. The key is the requested path: /status/404 is counted under that
        // name, not under the pattern.
        server_.Get(pattern, [this, handler](const httplib::Request& request, httplib::Response& response) {
            Count(request.path);
            handler(request, response);
        });
    };
    handle("/text", [](const auto&, auto& response) { response.set_content("hello from 127.0.0.1", "text/plain"); });
    // The pattern lets only digits through to stoi, so a path such as /status/abc does not match
    // this route.
    handle(R"(/status/(\d+))", [](const auto& request, auto& response) {
        response.status = std::stoi(request.matches[1]);
        response.set_content("status page", "text/plain");
    });
    handle("/redirect-ok", [](const auto&, auto& response) { response.set_redirect("/text"); });
    // Points at itself, so every redirect a client follows adds one hit and the hops can be
    // counted.
    handle("/redirect-loop", [](const auto&, auto& response) { response.set_redirect("/redirect-loop"); });
    handle("/redirect-file", [](const auto&, auto& response) { response.set_redirect("file:///etc/passwd"); });
    handle("/redirect-ftp", [this](const auto&, auto& response) {
        // port_ is still 0 when the route is registered; it is read through this when a request
        // comes.
        response.set_redirect("ftp://127.0.0.1:" + std::to_string(port_) + "/file");
    });
    handle("/large-with-length", [](const auto&, auto& response) {
        response.set_content(std::string(kOverTextCap, 'a'), "text/plain");
    });
    handle("/large-chunked", [this](const auto&, auto& response) {
        // The counter lives in the mutable lambda, so each response starts again from zero.
        response.set_chunked_content_provider("text/plain", [this, sent = std::size_t{0}](std::size_t, httplib::DataSink& sink) mutable {
            if (stopping_ || sent >= kOverTextCap) {
                sink.done();
                return true;
            }
            const std::string chunk(64 * 1024, 'b');
            sent += chunk.size();
            // A failed write returns false, which ends the response once the client has gone.
            return sink.write(chunk.data(), chunk.size());
        });
    });
    handle("/drip", [this](const auto&, auto& response) {
        // One byte every 100 ms for at most 5 s, ending early once the client is gone.
        response.set_chunked_content_provider("text/plain", [this, sent = 0](std::size_t, httplib::DataSink& sink) mutable {
            if (stopping_ || sent >= 50) {
                sink.done();
                return true;
            }
            // The stop flag is looked at between bytes, so shutting down waits for about one such
            // pause, not for the whole drip.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            ++sent;
            return sink.write("x", 1);
        });
    });
    handle("/image.png", [](const auto&, auto& response) { response.set_content(PngBytes(16, 8), "image/png"); });
    handle("/image.jpg", [](const auto&, auto& response) { response.set_content(JpegBytes(16, 8), "image/jpeg"); });
    handle("/truncated.png", [](const auto&, auto& response) {
        const std::string png = PngBytes(64, 64);
        // The length header matches the shortened body, so the transfer succeeds and only decoding
        // can notice the missing half.
        response.set_content(png.substr(0, png.size() / 2), "image/png");
    });
    // The content type claims a PNG, so a client must look at the bytes to find out otherwise.
    handle("/not-an-image", [](const auto&, auto& response) { response.set_content("<html>hello</html>", "image/png"); });
    handle("/huge.png", [](const auto&, auto& response) { response.set_content(HugeDimensionsPng(), "image/png"); });
    handle("/vast.png", [](const auto&, auto& response) { response.set_content(VastDimensionsPng(), "image/png"); });
    handle("/gif", [](const auto&, auto& response) { response.set_content("GIF89a\x01\x00\x01\x00", "image/gif"); });

    port_ = server_.bind_to_any_port("127.0.0.1");
    // Thrown before the thread starts: destroying a std::thread that is still joinable would end
    // the program.
    if (port_ <= 0) throw std::runtime_error("cannot bind the test server");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // Already bound, so early connections wait in the backlog; this only avoids a stop() before listen().
    for (int i = 0; i < 2000 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The flag goes first so that the chunked routes finish, then stop() ends listening, and the join
// keeps the members alive until the serving thread has left.
TestHttpServer::~TestHttpServer() {
    stopping_ = true;
    server_.stop();
    thread_.join();
}

std::string TestHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

// The server handles requests on worker threads, so the map is touched only under the lock. A
// path's first request creates its entry at zero before the increment.
void TestHttpServer::Count(const std::string& path) {
    std::lock_guard lock(mutex_);
    ++hits_[path];
}

int TestHttpServer::Hits(const std::string& path) const {
    std::lock_guard lock(mutex_);
    // find, unlike operator[], adds no entry, so asking about a path that was never requested
    // gives 0 and changes nothing.
    const auto found = hits_.find(path);
    return found == hits_.end() ? 0 : found->second;
}

int TestHttpServer::TotalHits() const {
    std::lock_guard lock(mutex_);
    int total = 0;
    for (const auto& [path, count] : hits_) total += count;
    return total;
}

namespace {

// Port 0 lets the kernel choose a free port, and getsockname then reads back which one. The socket
// is returned through fd, bound but not listening, and belongs to the caller.
int BindLoopback(int& fd) {
    fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        throw std::runtime_error("cannot bind a loopback socket");
    }
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    // The address holds the port in network byte order, so it is converted before use.
    return ntohs(address.sin_port);
}

}  // namespace

int ClosedPort() {
    int fd = -1;
    const int port = BindLoopback(fd);
    close(fd);  // bound, never listened on, now closed: connecting is refused
    return port;
}

SilentServer::SilentServer() {
    port_ = BindLoopback(fd_);
    // No accept follows: the kernel completes the handshake by itself, so a client connects, sends
    // its request and then waits.
    listen(fd_, 16);
}

SilentServer::~SilentServer() { close(fd_); }

RawServer::RawServer(std::string answer) : answer_(std::move(answer)) {
    port_ = BindLoopback(fd_);
    listen(fd_, 16);
    // Started last, because the loop uses the listening socket and the answer at once. It serves
    // one client at a time.
    thread_ = std::thread([this] {
        while (!stopping_) {
            const int client = accept(fd_, nullptr, nullptr);
            if (client < 0) break;
            // Reads the request head, then answers and hangs up.
            std::string request;
            char buffer[1024];
            // The blank line ending a request head may be split between two reads, so the search
            // covers all the text gathered so far. If the client closes early, the loop ends and
            // the answer is still attempted.
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t got = recv(client, buffer, sizeof buffer, 0);
                if (got <= 0) break;
                request.append(buffer, static_cast<size_t>(got));
            }
            // Without MSG_NOSIGNAL, a client that has already hung up would raise SIGPIPE and end
            // the test program.
            send(client, answer_.data(), answer_.size(), MSG_NOSIGNAL);
            shutdown(client, SHUT_RDWR);
            close(client);
        }
    });
}

RawServer::~RawServer() {
    stopping_ = true;
    // Shutting down the listening socket wakes a blocked accept with an error, so the thread
    // leaves its loop and can be joined.
    shutdown(fd_, SHUT_RDWR);
    close(fd_);
    thread_.join();
}

std::string RawServer::Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/promo"; }

}  // namespace brakmoor
