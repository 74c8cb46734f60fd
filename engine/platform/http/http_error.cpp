/*
 * Maps an error kind to a short label through one switch. The labels are string literals, so the
 * returned view stays valid for the whole run and nobody has to free or copy it.
 */
#include "engine/platform/http/http_error.h"

namespace brakmoor {

std::string_view HttpErrorKindName(HttpErrorKind kind) {
    switch (kind) {
        case HttpErrorKind::None: return "none";
        case HttpErrorKind::BadScheme: return "bad scheme";
        case HttpErrorKind::BadUrl: return "bad url";
        case HttpErrorKind::Status: return "status";
        case HttpErrorKind::Refused: return "refused";
        case HttpErrorKind::Timeout: return "timeout";
        case HttpErrorKind::TooLarge: return "too large";
        case HttpErrorKind::TooManyRedirects: return "too many redirects";
        case HttpErrorKind::NotAnImage: return "not an image";
        case HttpErrorKind::BadAnswer: return "bad answer";
        case HttpErrorKind::Unresolved: return "unresolved";
        case HttpErrorKind::Tls: return "tls";
        case HttpErrorKind::Network: return "network";
        case HttpErrorKind::Unavailable: return "unavailable";
        case HttpErrorKind::Cancelled: return "cancelled";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "unknown";
}

}  // namespace brakmoor
