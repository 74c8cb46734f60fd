// libcurl multi backend of Http. Plain GET only: no request bodies, no custom headers,
// no cookies, no content decoding. libcurl is opened when the first request comes
// (curl_library.h); requests made before it is in wait for it, and when it cannot be
// opened they end with an Unavailable error.
#include "engine/platform/http/http.h"

#include "engine/core/log.h"
#include "engine/platform/app.h"
#include "engine/platform/http/backend/curl_library.h"
#include "engine/platform/http/http_transfer.h"
#include "engine/platform/http/image_decoder.h"
#include "engine/platform/http/web_url.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace brakmoor {

struct Http::Impl {
    std::unique_ptr<CurlLibrary> own;  // a client of its own library (tests)
    // Bound to *own when there is one, else to the shared library. The constructor reads own to
    // bind it, so own has to stay declared first.
    CurlLibrary& curl;
    CURLM* multi = nullptr;              // made once the library is in
    std::vector<HttpTransfer*> waiting;  // for the library
    std::vector<HttpTransfer*> active;   // inside curl
    std::vector<HttpTransfer*> ready;    // finished, callback not run yet
    int connectTimeoutMs = kDefaultConnectTimeoutMs;
    int totalTimeoutMs = kDefaultTotalTimeoutMs;
    std::string userAgent;

    explicit Impl(std::unique_ptr<CurlLibrary> library)
        : own(std::move(library)), curl(own ? *own : CurlLibrary::Shared()) {
        userAgent = "Brakmoor/" + App::Global().version();
    }

    const CurlFunctions& call() const { return curl.call(); }

    // Ends the client without running callbacks. Unfinished requests get a Cancelled error, while
    // those already done keep the response they have. The transfers belong to their HttpRequest
    // objects, so they are detached here, not deleted.
    ~Impl() {
        for (auto* list : {&waiting, &active, &ready}) {
            // Detach erases from the very list being walked, so the loop runs over a copy.
            for (HttpTransfer* transfer : std::vector<HttpTransfer*>(*list)) {
                const bool wasDone = transfer->done;
                Detach(*transfer);
                if (!wasDone) {
                    transfer->done = true;
                    transfer->response.error = {HttpErrorKind::Cancelled, "the HTTP client was shut down"};
                }
            }
        }
        if (multi) call().multiCleanup(multi);
    }

    // Takes a transfer out of whatever stage it is in: out of curl if it has an easy handle, then
    // out of all three lists, where erasing an absent pointer does nothing.
    void Detach(HttpTransfer& transfer) {
        if (transfer.easy) {
            call().multiRemoveHandle(multi, transfer.easy);
            call().easyCleanup(transfer.easy);
            transfer.easy = nullptr;
        }
        std::erase(waiting, &transfer);
        std::erase(active, &transfer);
        std::erase(ready, &transfer);
        transfer.owner = nullptr;
    }

    // Ends a request that is not running in curl. It only queues the transfer; the callback waits
    // for Poll, so a Get call does not call back before it has returned its HttpRequest. The owner
    // is set so that the transfer can still be detached while it sits in ready.
    void FailNow(HttpTransfer& transfer, HttpErrorKind kind, std::string text) {
        transfer.done = true;
        transfer.response.error = {kind, std::move(text)};
        transfer.owner = this;
        ready.push_back(&transfer);
    }

    // Turns curl's result into the response and moves the transfer from active to ready. Status
    // and redirect count are read first, since they go away with the easy handle, and Classify
    // needs both.
    void Finish(HttpTransfer& transfer, CURLcode code) {
        long status = 0;
        call().easyGetinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
        call().easyGetinfo(transfer.easy, CURLINFO_REDIRECT_COUNT, &transfer.redirects);
        call().multiRemoveHandle(multi, transfer.easy);
        call().easyCleanup(transfer.easy);
        transfer.easy = nullptr;
        std::erase(active, &transfer);

        HttpResponse& response = transfer.response;
        response.statusCode = status;
        response.error = Classify(transfer, code, status);
        // Decoded only after a 2xx answer arrived whole, on the thread that calls Poll. A failed
        // decode turns the request into an error although the download itself succeeded.
        if (!response.error && transfer.image) {
            std::string error;
            bool tooLarge = false;
            if (auto image = ImageDecoder::Decode(response.body, error, tooLarge)) {
                response.image = std::move(*image);
            } else {
                response.error = {tooLarge ? HttpErrorKind::TooLarge : HttpErrorKind::NotAnImage, error};
            }
        }
        transfer.done = true;
        ready.push_back(&transfer);
    }

    // Maps curl's code and the HTTP status to one error; an empty HttpError means success. For
    // curl a completed exchange is CURLE_OK whatever the server answered, so the status decides
    // there: 204 passes, 404 becomes a Status error.
    HttpError Classify(const HttpTransfer& transfer, CURLcode code, long status) const {
        const std::string detail = transfer.errorBuffer[0] ? transfer.errorBuffer : call().easyStrerror(code);
        switch (code) {
            case CURLE_OK:
                if (status >= 200 && status < 300) return {};
                return {HttpErrorKind::Status, "HTTP status " + std::to_string(status)};
            case CURLE_COULDNT_CONNECT: return {HttpErrorKind::Refused, "could not connect: " + detail};
            case CURLE_OPERATION_TIMEDOUT: return {HttpErrorKind::Timeout, "timed out: " + detail};
            case CURLE_FILESIZE_EXCEEDED:
                return {HttpErrorKind::TooLarge, "body over the " + std::to_string(transfer.cap) + "-byte limit"};
            case CURLE_WRITE_ERROR:
                // Write refused the data because of the cap; in the FILESIZE_EXCEEDED case above
                // curl applied the limit itself.
                if (transfer.tooLarge) {
                    return {HttpErrorKind::TooLarge, "body over the " + std::to_string(transfer.cap) + "-byte limit"};
                }
                return {HttpErrorKind::Network, detail};
            case CURLE_TOO_MANY_REDIRECTS:
                return {HttpErrorKind::TooManyRedirects, "more than " + std::to_string(kMaxRedirects) + " redirects"};
            case CURLE_UNSUPPORTED_PROTOCOL:
                // curl says this of a redirect to another scheme and of an answer without a
                // status line alike; only the first follows a redirect.
                if (transfer.redirects > 0) {
                    return {HttpErrorKind::BadScheme, "redirected to a scheme other than http or https: " + detail};
                }
                return {HttpErrorKind::BadAnswer,
                        "the answer has no HTTP status line (HTTP/0.9 or not HTTP at all): " + detail};
            case CURLE_WEIRD_SERVER_REPLY:
                return {HttpErrorKind::BadAnswer, "the answer is not well-formed HTTP: " + detail};
            case CURLE_URL_MALFORMAT: return {HttpErrorKind::BadUrl, detail};
            case CURLE_COULDNT_RESOLVE_HOST:
            case CURLE_COULDNT_RESOLVE_PROXY: return {HttpErrorKind::Unresolved, detail};
            case CURLE_PEER_FAILED_VERIFICATION:
            case CURLE_SSL_CONNECT_ERROR:
            case CURLE_SSL_CERTPROBLEM:
            case CURLE_SSL_CIPHER:
            case CURLE_SSL_CACERT_BADFILE:
            case CURLE_SSL_ISSUER_ERROR: return {HttpErrorKind::Tls, detail};
            default: return {HttpErrorKind::Network, detail};
        }
    }

    static size_t Write(char* data, size_t size, size_t count, void* user) {
        auto& transfer = *static_cast<HttpTransfer*>(user);
        const size_t bytes = size * count;
        // curl does not apply MAXFILESIZE to bodies of unknown length; stop here instead.
        if (transfer.response.body.size() + bytes > transfer.cap) {
            // Returning less than was offered makes curl abort with CURLE_WRITE_ERROR, and the
            // flag lets Classify tell this from other write errors. With a cap of 1000 and 900
            // bytes stored, a chunk of 100 still fits and one of 101 ends the transfer.
            transfer.tooLarge = true;
            return 0;
        }
        transfer.response.body.append(data, bytes);
        return bytes;
    }

    // Returns false if curl refused an option that counts. curl keeps pointers into the transfer
    // for the body, the error text and the way back from a finished handle, so the transfer must
    // stay at its address until Finish or Detach releases the handle.
    bool Configure(HttpTransfer& transfer) {
        CURL* easy = transfer.easy;
        const auto setopt = call().easySetopt;
        bool ok = true;
        auto set = [&ok](CURLcode code) { ok = ok && code == CURLE_OK; };
        set(setopt(easy, CURLOPT_URL, transfer.url.c_str()));
        set(setopt(easy, CURLOPT_HTTPGET, 1L));
        set(setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https"));
        set(setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
        set(setopt(easy, CURLOPT_FOLLOWLOCATION, 1L));
        set(setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(kMaxRedirects)));
        set(setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L));
        set(setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L));
        set(setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(transfer.connectTimeoutMs)));
        set(setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(transfer.totalTimeoutMs)));
        if (!transfer.caFile.empty()) set(setopt(easy, CURLOPT_CAINFO, transfer.caFile.c_str()));
        set(setopt(easy, CURLOPT_NOSIGNAL, 1L));
        set(setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer.cap)));
        set(setopt(easy, CURLOPT_WRITEFUNCTION, &Impl::Write));
        set(setopt(easy, CURLOPT_WRITEDATA, &transfer));
        set(setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorBuffer));
        set(setopt(easy, CURLOPT_PRIVATE, &transfer));
        set(setopt(easy, CURLOPT_USERAGENT, userAgent.c_str()));
        // The loopback never goes through a proxy.
        set(setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1"));
#if LIBCURL_VERSION_NUM >= 0x075700  // 7.87
        // A name lookup that outlives the transfer is left to finish on its own thread,
        // instead of the frame waiting for it (an older libcurl without it just waits).
        setopt(easy, CURLOPT_QUICK_EXIT, 1L);
#endif
        // The quick-exit option is not counted, so a libcurl that refuses it still carries the
        // request.
        return ok;
    }

    // Parses the whole address the way curl will, before any connection is made.
    bool WellFormed(const std::string& url, std::string& error) const {
        CURLU* parsed = call().url();
        const CURLUcode code = call().urlSet(parsed, CURLUPART_URL, url.c_str(), 0);
        call().urlCleanup(parsed);
        if (code == CURLUE_OK) return true;
        error = std::string("malformed address: ") + call().urlStrerror(code);
        return false;
    }

    // Hands a request to curl once the library is in.
    void Launch(HttpTransfer& transfer) {
        if (!multi) multi = call().multiInit();
        std::string error;
        // Checked ahead of the setup so that a bad address ends as BadUrl, not as a general setup
        // failure.
        if (!WellFormed(transfer.url, error)) {
            FailNow(transfer, HttpErrorKind::BadUrl, error);
        } else if (!multi || !(transfer.easy = call().easyInit()) || !Configure(transfer)) {
            // Still null when the multi or easy handle itself could not be made. The pointer is
            // cleared afterwards because Detach takes a set one for a handle inside multi.
            if (transfer.easy) call().easyCleanup(transfer.easy);
            transfer.easy = nullptr;
            FailNow(transfer, HttpErrorKind::Network, "could not set up the transfer");
        } else if (call().multiAddHandle(multi, transfer.easy) != CURLM_OK) {
            call().easyCleanup(transfer.easy);
            transfer.easy = nullptr;
            FailNow(transfer, HttpErrorKind::Network, "could not start the transfer");
        } else {
            transfer.owner = this;
            active.push_back(&transfer);
        }
    }

    void FailUnavailable(HttpTransfer& transfer) {
        FailNow(transfer, HttpErrorKind::Unavailable, "no HTTP: " + curl.library().name() + " could not be loaded");
    }

    // Waiting requests go to curl, or fail, once the library's load has ended.
    void AdmitWaiting() {
        if (waiting.empty()) return;
        const OptionalLibrary::State state = curl.library().Poll();
        if (state != OptionalLibrary::State::Ready && state != OptionalLibrary::State::Failed) return;
        // The list is emptied before the loop, so a transfer is no longer in waiting when Launch
        // or FailUnavailable files it under active or ready.
        for (HttpTransfer* transfer : std::exchange(waiting, {})) {
            if (state == OptionalLibrary::State::Ready) {
                Launch(*transfer);
            } else {
                FailUnavailable(*transfer);
            }
        }
    }
};

// Does nothing once the owner is cleared, which happens when the callback is about to run or the
// client is gone.
void DetachTransfer(HttpTransfer& transfer) {
    if (transfer.owner) transfer.owner->Detach(transfer);
}

Http& Http::Global() {
    static Http http;
    return http;
}

// The null library selects the shared one, so default clients use the same loaded libcurl but each
// has its own multi handle and lists.
Http::Http() : impl_(std::make_unique<Impl>(nullptr)) {}
Http::Http(std::string curlLibrary)
    : impl_(std::make_unique<Impl>(std::make_unique<CurlLibrary>(std::move(curlLibrary)))) {}
Http::~Http() = default;

HttpRequest Http::GetText(std::string_view url, Callback callback) { return Start(url, false, {}, std::move(callback)); }

HttpRequest Http::GetText(std::string_view url, const HttpOptions& options, Callback callback) {
    return Start(url, false, options, std::move(callback));
}

HttpRequest Http::GetImage(std::string_view url, Callback callback) { return Start(url, true, {}, std::move(callback)); }

HttpRequest Http::GetImage(std::string_view url, const HttpOptions& options, Callback callback) {
    return Start(url, true, options, std::move(callback));
}

// Fills in a transfer and files it by the library's state: straight to curl, to ready with an
// error, or to waiting. The lists keep plain pointers, which stay valid when the unique_ptr moves
// into the returned HttpRequest.
HttpRequest Http::Start(std::string_view url, bool image, const HttpOptions& options, Callback callback) {
    auto transfer = std::make_unique<HttpTransfer>();
    transfer->url = url;
    transfer->image = image;
    const std::size_t cap = image ? kMaxImageBytes : kMaxTextBytes;
    // A request can lower the cap but not raise it: for an image 1000 stays 1000, 16 MiB becomes 8
    // MiB, and 0 gives 8 MiB.
    transfer->cap = options.maxBytes > 0 ? std::min(options.maxBytes, cap) : cap;
    transfer->connectTimeoutMs = options.connectTimeoutMs > 0 ? options.connectTimeoutMs : impl_->connectTimeoutMs;
    transfer->totalTimeoutMs = options.totalTimeoutMs > 0 ? options.totalTimeoutMs : impl_->totalTimeoutMs;
    transfer->caFile = options.caFile;
    transfer->callback = std::move(callback);

    // Refused before the library is polled, so such an address does not trigger the load.
    if (!IsWebUrl(url)) {
        impl_->FailNow(*transfer, HttpErrorKind::BadScheme, "only http and https addresses are fetched");
        return HttpRequest(std::move(transfer));
    }
    switch (impl_->curl.library().Poll()) {
        case OptionalLibrary::State::Ready: impl_->Launch(*transfer); break;
        case OptionalLibrary::State::Failed: impl_->FailUnavailable(*transfer); break;
        case OptionalLibrary::State::Idle:
        case OptionalLibrary::State::Loading:
            impl_->curl.library().StartLoading();
            transfer->owner = impl_.get();
            impl_->waiting.push_back(transfer.get());
            break;
    }
    return HttpRequest(std::move(transfer));
}

// Runs in three steps: admit, transfer, call back. In this order a waiting request that fails at
// launch still gets its callback within the same call.
void Http::Poll() {
    impl_->AdmitWaiting();
    if (!impl_->active.empty()) {
        const CurlFunctions& call = impl_->call();
        int running = 0;
        call.multiPerform(impl_->multi, &running);
        int queued = 0;
        while (CURLMsg* message = call.multiInfoRead(impl_->multi, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            HttpTransfer* transfer = nullptr;
            call.easyGetinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
            // Finish removes and frees the handle the message belongs to, so the message must not
            // be read after this call.
            if (transfer) impl_->Finish(*transfer, message->data.result);
        }
    }
    // A callback may start, cancel or destroy requests, this one included.
    while (!impl_->ready.empty()) {
        HttpTransfer* transfer = impl_->ready.front();
        // Taken off the list before the callback, which may change ready itself. The loop looks at
        // ready again each round, so a request that fails at once inside a callback gets its own
        // callback in this same Poll.
        impl_->ready.erase(impl_->ready.begin());
        transfer->owner = nullptr;
        // Moved to a local so that the function survives if it destroys the request that held it.
        Callback callback = std::move(transfer->callback);
        if (callback) callback(transfer->response);
    }
}

void Http::SetTimeouts(int connectTimeoutMs, int totalTimeoutMs) {
    impl_->connectTimeoutMs = connectTimeoutMs;
    impl_->totalTimeoutMs = totalTimeoutMs;
}

// Finished requests whose callback has not run are left out, so zero does not mean that every
// callback has been delivered.
int Http::activeCount() const { return static_cast<int>(impl_->waiting.size() + impl_->active.size()); }

}  // namespace brakmoor
