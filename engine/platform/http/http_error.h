#pragma once

#include <string>
#include <string_view>

namespace brakmoor {

enum class HttpErrorKind {
    None,
    BadScheme,         // not http/https, refused before any request (or a redirect to one)
    BadUrl,            // not a well-formed address
    Status,            // the server answered with a non-2xx status
    Refused,           // could not connect (refused or unreachable)
    Timeout,           // connect or total time limit passed
    TooLarge,          // body over the cap (or an image too big to decode)
    TooManyRedirects,
    NotAnImage,        // an image request whose body is not a decodable PNG or JPEG
    BadAnswer,         // the server's answer is not HTTP (HTTP/0.9, garbage, a broken status line)
    Unresolved,        // host name not found
    Tls,               // certificate or TLS failure
    Network,           // any other transfer failure
    Unavailable,       // libcurl could not be loaded: no HTTP in this process
    Cancelled,         // the request object was empty or its client went away
};

struct HttpError {
    HttpErrorKind kind = HttpErrorKind::None;
    std::string text;  // one line for the log: the cause, with the status or limit involved
    explicit operator bool() const { return kind != HttpErrorKind::None; }
};

std::string_view HttpErrorKindName(HttpErrorKind kind);

}  // namespace brakmoor
