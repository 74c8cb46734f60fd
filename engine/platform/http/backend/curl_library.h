#pragma once
// libcurl, opened on first need on a worker thread (engine/core/optional_library.h):
// it and the 30 libraries it pulls in (TLS, Kerberos, LDAP, ...) are no part of the
// start. The functions of it that Http calls. Internal to the platform module.

#include "engine/core/optional_library.h"

#include <curl/curl.h>

#include <string>

namespace brakmoor {

struct CurlFunctions {
    CURLcode (*globalInit)(long flags) = nullptr;
    CURL* (*easyInit)() = nullptr;
    CURLcode (*easySetopt)(CURL* easy, CURLoption option, ...) = nullptr;
    CURLcode (*easyGetinfo)(CURL* easy, CURLINFO info, ...) = nullptr;
    void (*easyCleanup)(CURL* easy) = nullptr;
    const char* (*easyStrerror)(CURLcode code) = nullptr;
    CURLM* (*multiInit)() = nullptr;
    CURLMcode (*multiAddHandle)(CURLM* multi, CURL* easy) = nullptr;
    CURLMcode (*multiRemoveHandle)(CURLM* multi, CURL* easy) = nullptr;
    CURLMcode (*multiPerform)(CURLM* multi, int* running) = nullptr;
    CURLMsg* (*multiInfoRead)(CURLM* multi, int* queued) = nullptr;
    CURLMcode (*multiCleanup)(CURLM* multi) = nullptr;
    CURLU* (*url)() = nullptr;
    CURLUcode (*urlSet)(CURLU* url, CURLUPart part, const char* content, unsigned int flags) = nullptr;
    void (*urlCleanup)(CURLU* url) = nullptr;
    const char* (*urlStrerror)(CURLUcode code) = nullptr;
};

class CurlLibrary {
public:
    // The process's libcurl (Http::kCurlLibrary).
    static CurlLibrary& Shared();
    // Another file name: tests use one that does not exist.
    explicit CurlLibrary(std::string name);

    OptionalLibrary& library() { return library_; }
    // Valid once library() is ready.
    const CurlFunctions& call() const { return functions_; }

private:
    CurlFunctions functions_;
    OptionalLibrary library_;
};

}  // namespace brakmoor
