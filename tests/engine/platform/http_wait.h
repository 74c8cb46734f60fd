#pragma once
// Polls a client the way the frame loop does until a request is done, or gives up
// after a hang guard far above any timeout under test.

#include "engine/platform/http/http.h"

#include <chrono>
#include <thread>

namespace brakmoor {

inline bool PollUntilDone(Http& client, const HttpRequest& request, std::chrono::seconds guard = std::chrono::seconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + guard;
    while (std::chrono::steady_clock::now() < deadline) {
        client.Poll();
        if (request.isDone()) {
            client.Poll();  // the callback runs on the poll after completion at the latest
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

}  // namespace brakmoor
