#pragma once
// One GET in flight or finished. Owning handle: destroying it (or the routine that
// holds it) cancels the transfer and releases everything. A routine can wait on it
// with `co_await request` (it has isDone()).

#include "engine/platform/http/http_image.h"
#include "engine/platform/http/http_response.h"

#include <memory>
#include <string>

namespace brakmoor {

struct HttpTransfer;

class [[nodiscard]] HttpRequest {
public:
    HttpRequest();  // empty: done, with a Cancelled error
    explicit HttpRequest(std::unique_ptr<HttpTransfer> transfer);
    HttpRequest(HttpRequest&& other) noexcept;
    HttpRequest& operator=(HttpRequest&& other) noexcept;
    ~HttpRequest();

    bool isDone() const;
    bool succeeded() const { return isDone() && response().ok(); }
    long statusCode() const { return response().statusCode; }
    const HttpError& error() const { return response().error; }
    const std::string& errorText() const { return response().error.text; }
    const std::string& text() const { return response().body; }
    const HttpImage& image() const { return response().image; }
    // Valid to read once isDone(); before that it is empty.
    const HttpResponse& response() const;

    // Stops the transfer now; the callback will not run. isDone() turns true (Cancelled).
    void Cancel();

private:
    std::unique_ptr<HttpTransfer> transfer_;
};

}  // namespace brakmoor
