#pragma once
// Asynchronous HTTP GET of text and images over libcurl's multi interface. Transfers
// run on the calling thread: Poll, called once a frame, advances every transfer and
// runs the callbacks of those that finished. libcurl itself is loaded on a worker
// thread when the first request comes; without it requests end Unavailable.
//
// Limits: http and https only (redirects too), at most 5 redirects, certificates
// always verified, connect 5 s and total 15 s by default, body at most 2 MiB for
// text and 8 MiB for images; a request's HttpOptions may shorten the times, lower the
// cap and name the certificates to trust.

#include "engine/platform/http/http_request.h"
#include "engine/platform/http/http_response.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace brakmoor {

// Limits of one request; zero or empty keeps the client's own.
struct HttpOptions {
    int connectTimeoutMs = 0;
    int totalTimeoutMs = 0;
    std::size_t maxBytes = 0;  // lowers the body cap only
    std::string caFile;        // trusts these certificates instead of the system's
};

class Http {
public:
    static constexpr std::size_t kMaxTextBytes = 2u << 20;
    static constexpr std::size_t kMaxImageBytes = 8u << 20;
    static constexpr int kMaxRedirects = 5;
    static constexpr int kDefaultConnectTimeoutMs = 5000;
    static constexpr int kDefaultTotalTimeoutMs = 15000;
    static constexpr const char* kCurlLibrary = "libcurl.so.4";

    // Runs on the game thread, from Poll, once the request has finished.
    using Callback = std::function<void(const HttpResponse&)>;

    static Http& Global();
    Http();
    // A client that loads libcurl from another file name (tests: one that is missing).
    explicit Http(std::string curlLibrary);
    ~Http();  // cancels what is still running
    Http(const Http&) = delete;
    Http& operator=(const Http&) = delete;

    HttpRequest GetText(std::string_view url, Callback callback = {});
    HttpRequest GetText(std::string_view url, const HttpOptions& options, Callback callback = {});
    // PNG or JPEG, decoded to RGBA when the body has arrived.
    HttpRequest GetImage(std::string_view url, Callback callback = {});
    HttpRequest GetImage(std::string_view url, const HttpOptions& options, Callback callback = {});

    void Poll();

    // For tests and slow networks; applies to requests started afterwards.
    void SetTimeouts(int connectTimeoutMs, int totalTimeoutMs);
    int activeCount() const;  // waiting for libcurl or running

    struct Impl;

private:
    HttpRequest Start(std::string_view url, bool image, const HttpOptions& options, Callback callback);
    std::unique_ptr<Impl> impl_;
};

}  // namespace brakmoor
