// libcurl multi backend of Http. Plain GET only: no request bodies, no custom headers,
// no cookies, no content decoding.
#include "engine/platform/http.h"

#include "engine/core/log.h"
#include "engine/platform/app.h"
#include "engine/platform/http_transfer.h"
#include "engine/platform/image_decoder.h"
#include "engine/platform/web_url.h"

#include <curl/curl.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace brakmoor {

// Drives the transfers through one curl multi handle. A started transfer sits in active while curl
// works on it, then in ready until Poll runs its callback. Both lists hold plain pointers that own
// nothing, so a transfer must be detached before it is destroyed. Its owner field points here
// while it is listed, which is how DetachTransfer finds the way back.
struct Http::Impl {
    CURLM* multi = nullptr;
    std::vector<HttpTransfer*> active;  // inside curl
    std::vector<HttpTransfer*> ready;   // finished, callback not run yet
    int connectTimeoutMs = kDefaultConnectTimeoutMs;
    int totalTimeoutMs = kDefaultTotalTimeoutMs;
    std::string userAgent;

    Impl() {
        // The function-local static makes the global initialisation run once per process, however
        // many clients are created.
        static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        if (!initialised) Log::Error("Http: libcurl could not be initialised");
        multi = curl_multi_init();
        userAgent = "Brakmoor/" + App::Global().version();
    }

    ~Impl() {
        for (auto* list : {&active, &ready}) {
            // Walks a copy because Detach erases from both lists.
            for (HttpTransfer* transfer : std::vector<HttpTransfer*>(*list)) {
                // A finished transfer keeps the result it already has; only one still under way is
                // marked cancelled. No callback runs from here.
                const bool wasDone = transfer->done;
                Detach(*transfer);
                if (!wasDone) {
                    transfer->done = true;
                    transfer->response.error = {HttpErrorKind::Cancelled, "the HTTP client was shut down"};
                }
            }
        }
        // Comes last: curl wants the easy handles removed from the multi handle before it is
        // cleaned up.
        curl_multi_cleanup(multi);
    }

    // Works at any stage. A finished or failed transfer has no easy handle left, and erasing a
    // pointer that is not in a list does nothing.
    void Detach(HttpTransfer& transfer) {
        if (transfer.easy) {
            // The handle must leave the multi handle before it is freed.
            curl_multi_remove_handle(multi, transfer.easy);
            curl_easy_cleanup(transfer.easy);
            transfer.easy = nullptr;
        }
        std::erase(active, &transfer);
        std::erase(ready, &transfer);
        transfer.owner = nullptr;
    }

    // Reports a failure found at start through the same queue as finished transfers. The callback
    // therefore runs from Poll and not inside the call that made the request, when the caller does
    // not yet hold its HttpRequest.
    void FailNow(HttpTransfer& transfer, HttpErrorKind kind, std::string text) {
        transfer.done = true;
        transfer.response.error = {kind, std::move(text)};
        transfer.owner = this;
        ready.push_back(&transfer);
    }

    void Finish(HttpTransfer& transfer, CURLcode code) {
        long status = 0;
        // Has to be read before the easy handle is freed below.
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
        curl_multi_remove_handle(multi, transfer.easy);
        curl_easy_cleanup(transfer.easy);
        transfer.easy = nullptr;
        std::erase(active, &transfer);

        HttpResponse& response = transfer.response;
        response.statusCode = status;
        response.error = Classify(transfer, code, status);
        // Decoding is tried only after a successful response. If it fails, statusCode keeps its
        // 2xx value and error says why there is no image.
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

    HttpError Classify(const HttpTransfer& transfer, CURLcode code, long status) const {
        // curl's own message is more specific, but it can be empty; the generic text for the code
        // stands in then.
        const std::string detail = transfer.errorBuffer[0] ? transfer.errorBuffer : curl_easy_strerror(code);
        switch (code) {
            case CURLE_OK:
                // A completed exchange still counts as an error outside 200 to 299, so a 404 gives
                // "HTTP status 404". Redirects have been followed by this point.
                if (status >= 200 && status < 300) return {};
                return {HttpErrorKind::Status, "HTTP status " + std::to_string(status)};
            case CURLE_COULDNT_CONNECT: return {HttpErrorKind::Refused, "could not connect: " + detail};
            case CURLE_OPERATION_TIMEDOUT: return {HttpErrorKind::Timeout, "timed out: " + detail};
            case CURLE_FILESIZE_EXCEEDED:
                return {HttpErrorKind::TooLarge, "body over the " + std::to_string(transfer.cap) + "-byte limit"};
            case CURLE_WRITE_ERROR:
                // Write stops a body that is too long by returning 0, which curl reports as a
                // write error. The flag tells that case from other write failures.
                if (transfer.tooLarge) {
                    return {HttpErrorKind::TooLarge, "body over the " + std::to_string(transfer.cap) + "-byte limit"};
                }
                return {HttpErrorKind::Network, detail};
            case CURLE_TOO_MANY_REDIRECTS:
                return {HttpErrorKind::TooManyRedirects, "more than " + std::to_string(kMaxRedirects) + " redirects"};
            case CURLE_UNSUPPORTED_PROTOCOL:
                return {HttpErrorKind::BadScheme, "redirected to a scheme other than http or https: " + detail};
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

    // curl calls this for each piece of the body. Returning fewer bytes than were offered makes
    // curl abort the transfer. With a cap of 100 and 90 bytes stored, a piece of 10 is taken and a
    // piece of 20 is refused whole.
    static size_t Write(char* data, size_t size, size_t count, void* user) {
        auto& transfer = *static_cast<HttpTransfer*>(user);
        const size_t bytes = size * count;
        // curl does not apply MAXFILESIZE to bodies of unknown length; stop here instead.
        if (transfer.response.body.size() + bytes > transfer.cap) {
            transfer.tooLarge = true;
            return 0;
        }
        transfer.response.body.append(data, bytes);
        return bytes;
    }

    // Gives curl raw pointers to the transfer and its error buffer, so the transfer must stay at
    // the same address until its easy handle is gone.
    bool Configure(HttpTransfer& transfer) {
        CURL* easy = transfer.easy;
        bool ok = true;
        // Remembers any failure: once ok is false, later successes do not reset it. The remaining
        // options are still applied, and the caller discards the handle.
        auto set = [&ok](CURLcode code) { ok = ok && code == CURLE_OK; };
        set(curl_easy_setopt(easy, CURLOPT_URL, transfer.url.c_str()));
        set(curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L));
        set(curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https"));
        set(curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
        set(curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L));
        set(curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(kMaxRedirects)));
        set(curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L));
        set(curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L));
        set(curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(transfer.connectTimeoutMs)));
        set(curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(transfer.totalTimeoutMs)));
        // Without a file, curl keeps its default set of certificate authorities.
        if (!transfer.caFile.empty()) set(curl_easy_setopt(easy, CURLOPT_CAINFO, transfer.caFile.c_str()));
        set(curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L));
        set(curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer.cap)));
        set(curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Impl::Write));
        set(curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer));
        set(curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorBuffer));
        set(curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer));
        set(curl_easy_setopt(easy, CURLOPT_USERAGENT, userAgent.c_str()));
        // The loopback never goes through a proxy.
        set(curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1"));
        return ok;
    }

    // Parses the whole address the way curl will, before any connection is made.
    static bool WellFormed(const std::string& url, std::string& error) {
        CURLU* parsed = curl_url();
        const CURLUcode code = curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0);
        curl_url_cleanup(parsed);
        if (code == CURLUE_OK) return true;
        error = std::string("malformed address: ") + curl_url_strerror(code);
        return false;
    }
};

// Does nothing when owner is null, which is the case once the callback has been handed its result
// or the client has been destroyed.
void DetachTransfer(HttpTransfer& transfer) {
    if (transfer.owner) transfer.owner->Detach(transfer);
}

Http& Http::Global() {
    static Http http;
    return http;
}

Http::Http() : impl_(std::make_unique<Impl>()) {}
Http::~Http() = default;

HttpRequest Http::GetText(std::string_view url, Callback callback) { return Start(url, false, {}, std::move(callback)); }

HttpRequest Http::GetText(std::string_view url, const HttpOptions& options, Callback callback) {
    return Start(url, false, options, std::move(callback));
}

HttpRequest Http::GetImage(std::string_view url, Callback callback) { return Start(url, true, {}, std::move(callback)); }

HttpRequest Http::GetImage(std::string_view url, const HttpOptions& options, Callback callback) {
    return Start(url, true, options, std::move(callback));
}

// Returns a request in every case; a failure to start is queued for the next Poll instead of being
// returned. The transfer lives on the heap, so the pointers held by curl and by the lists stay
// valid when its ownership moves into the HttpRequest.
HttpRequest Http::Start(std::string_view url, bool image, const HttpOptions& options, Callback callback) {
    auto transfer = std::make_unique<HttpTransfer>();
    transfer->url = url;
    transfer->image = image;
    const std::size_t cap = image ? kMaxImageBytes : kMaxTextBytes;
    // A caller can lower the limit but not raise it: a maxBytes of 500 gives 500, while one above
    // the built-in cap gives the cap.
    transfer->cap = options.maxBytes > 0 ? std::min(options.maxBytes, cap) : cap;
    // Zero or a negative value means the client's own timeout, copied now.
    transfer->connectTimeoutMs = options.connectTimeoutMs > 0 ? options.connectTimeoutMs : impl_->connectTimeoutMs;
    transfer->totalTimeoutMs = options.totalTimeoutMs > 0 ? options.totalTimeoutMs : impl_->totalTimeoutMs;
    transfer->caFile = options.caFile;
    transfer->callback = std::move(callback);

    std::string error;
    // The address is checked first, so a bad one fails before an easy handle is created.
    if (!IsWebUrl(url)) {
        impl_->FailNow(*transfer, HttpErrorKind::BadScheme, "only http and https addresses are fetched");
    } else if (!Impl::WellFormed(transfer->url, error)) {
        impl_->FailNow(*transfer, HttpErrorKind::BadUrl, error);
    } else if (!(transfer->easy = curl_easy_init()) || !impl_->Configure(*transfer)) {
        // The handle is null here if curl_easy_init was what failed.
        if (transfer->easy) curl_easy_cleanup(transfer->easy);
        transfer->easy = nullptr;
        impl_->FailNow(*transfer, HttpErrorKind::Network, "could not set up the transfer");
    } else if (curl_multi_add_handle(impl_->multi, transfer->easy) != CURLM_OK) {
        // The multi handle did not take it, so it is freed without being removed first.
        curl_easy_cleanup(transfer->easy);
        transfer->easy = nullptr;
        impl_->FailNow(*transfer, HttpErrorKind::Network, "could not start the transfer");
    } else {
        // Set only after curl has accepted the handle, so owner and the active list agree.
        transfer->owner = impl_.get();
        impl_->active.push_back(transfer.get());
    }
    return HttpRequest(std::move(transfer));
}

void Http::Poll() {
    if (!impl_->active.empty()) {
        int running = 0;
        // Does the work that is possible now and returns without waiting. Transfers advance only
        // while Poll keeps being called.
        curl_multi_perform(impl_->multi, &running);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(impl_->multi, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            HttpTransfer* transfer = nullptr;
            // Gets back the transfer that Configure stored as the handle's private pointer.
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
            // The result code is passed by value because the message is no longer valid once
            // Finish removes the handle.
            if (transfer) impl_->Finish(*transfer, message->data.result);
        }
    }
    // A callback may start, cancel or destroy requests, this one included.
    while (!impl_->ready.empty()) {
        // Takes the front entry and looks at the list afresh each round, since a callback may
        // change it. A request that fails at once inside a callback joins the queue and is
        // reported in this same loop.
        HttpTransfer* transfer = impl_->ready.front();
        impl_->ready.erase(impl_->ready.begin());
        // The transfer is now in neither list and has no owner, so destroying its request inside
        // the callback leaves the client's state alone.
        transfer->owner = nullptr;
        // Moved to a local so that the callable stays alive even if it destroys the request it
        // came from.
        Callback callback = std::move(transfer->callback);
        if (callback) callback(transfer->response);
    }
}

// Affects requests started later; those already started keep the values they copied.
void Http::SetTimeouts(int connectTimeoutMs, int totalTimeoutMs) {
    impl_->connectTimeoutMs = connectTimeoutMs;
    impl_->totalTimeoutMs = totalTimeoutMs;
}

// Leaves out transfers that have finished and are waiting for their callback.
int Http::activeCount() const { return static_cast<int>(impl_->active.size()); }

}  // namespace brakmoor
