#pragma once
// State of one transfer, shared by Http (which drives it) and HttpRequest (which owns it).
// Internal to the platform module.

#include "engine/platform/http/http.h"

#include <cstddef>
#include <string>

namespace brakmoor {

struct HttpTransfer {
    HttpTransfer() = default;
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;
    ~HttpTransfer();  // detaches from its client, which cancels a running transfer

    Http::Impl* owner = nullptr;  // set while the client still knows this transfer
    void* easy = nullptr;         // the curl easy handle while the transfer runs
    bool done = false;
    bool image = false;
    bool tooLarge = false;
    long redirects = 0;  // followed before the transfer ended
    std::size_t cap = 0;
    int connectTimeoutMs = 0;
    int totalTimeoutMs = 0;
    std::string caFile;
    std::string url;
    Http::Callback callback;
    HttpResponse response;
    char errorBuffer[256] = {};  // CURL_ERROR_SIZE
};

// Implemented with the client: removes the transfer from it and stops curl's part.
void DetachTransfer(HttpTransfer& transfer);

}  // namespace brakmoor
