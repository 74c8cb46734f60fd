/*
 * Puts a move-only handle over one transfer. Queries read the transfer's own state or, when the
 * handle is empty or moved from, one static cancelled response, so callers need no null check.
 * Dropping the handle destroys the transfer, which detaches itself first.
 */
#include "engine/platform/http/http_request.h"

#include "engine/platform/http/http_transfer.h"

#include <utility>

namespace brakmoor {
namespace {

const HttpResponse& EmptyResponse() {
    static const HttpResponse empty{0, {HttpErrorKind::Cancelled, "no request"}, {}, {}};
    return empty;
}

}  // namespace

HttpTransfer::~HttpTransfer() { DetachTransfer(*this); }

HttpRequest::HttpRequest() = default;
HttpRequest::HttpRequest(std::unique_ptr<HttpTransfer> transfer) : transfer_(std::move(transfer)) {}
HttpRequest::HttpRequest(HttpRequest&& other) noexcept = default;
HttpRequest& HttpRequest::operator=(HttpRequest&& other) noexcept = default;
HttpRequest::~HttpRequest() = default;

bool HttpRequest::isDone() const { return !transfer_ || transfer_->done; }

const HttpResponse& HttpRequest::response() const { return transfer_ ? transfer_->response : EmptyResponse(); }

void HttpRequest::Cancel() {
    if (!transfer_) return;
    DetachTransfer(*transfer_);  // also drops a callback that has not run yet
    // A finished transfer keeps its real result; only an unfinished one becomes Cancelled.
    if (transfer_->done) return;
    transfer_->done = true;
    transfer_->response.error = {HttpErrorKind::Cancelled, "cancelled"};
}

}  // namespace brakmoor
