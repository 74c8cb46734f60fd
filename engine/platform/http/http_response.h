#pragma once

#include "engine/platform/http/http_error.h"
#include "engine/platform/http/http_image.h"

#include <string>

namespace brakmoor {

struct HttpResponse {
    long statusCode = 0;  // 0 when no HTTP answer arrived
    HttpError error;      // kind None on success
    std::string body;     // the text, or the raw bytes of an image request
    HttpImage image;      // image requests only
    bool ok() const { return !error; }
};

}  // namespace brakmoor
