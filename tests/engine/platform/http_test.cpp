/*
 * Runs the HTTP client against a local test server and, in the later tests, inside the engine's
 * frame loop. Transfers move forward and callbacks run inside Poll, so a test drives the client
 * itself, through PollUntilDone, or through a system that polls at the start of a frame. A request
 * refused up front is done as soon as it is returned, yet its callback still waits for a poll. The
 * tests then pin down ownership: destroying a request, cancelling it or shutting the client down
 * must end it without leaving work behind.
 */
#include "engine/platform/http/http.h"

#include "engine/core/engine.h"
#include "engine/core/engine_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log_capture.h"
#include "engine/core/reflect.h"
#include "tests/engine/platform/http_wait.h"
#include "tests/engine/platform/test_http_server.h"
#include "tests/support/game_harness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace brakmoor {
namespace {

// Members are destroyed in reverse order, so the client goes first, while the server it may still
// be talking to exists.
class HttpTest : public ::testing::Test {
protected:
    // The served 16x8 gradient, fetched and decoded.
    void FetchImage(const std::string& path, HttpImage& image) {
        HttpRequest request = client.GetImage(server.Url(path));
        // A failed ASSERT only returns from this helper, and needs it to return void. That is why
        // the image comes back through a parameter and why callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(PollUntilDone(client, request));
        ASSERT_TRUE(request.succeeded()) << request.errorText();
        image = request.image();
        ASSERT_EQ(image.width, 16);
        ASSERT_EQ(image.height, 8);
        ASSERT_EQ(image.rgba.size(), 16u * 8u * 4u);
    }

    TestHttpServer server;
    Http client;
};

TEST_F(HttpTest, FetchesTextWithTheCallbackOnPoll) {
    std::optional<std::string> body;
    // An optional tells a callback that never ran from one that got an empty body.
    HttpRequest request = client.GetText(server.Url("/text"), [&](const HttpResponse& response) { body = response.body; });
    EXPECT_FALSE(request.isDone());
    ASSERT_TRUE(PollUntilDone(client, request));
    EXPECT_TRUE(request.succeeded()) << request.errorText();
    EXPECT_EQ(request.statusCode(), 200);
    EXPECT_EQ(request.text(), "hello from 127.0.0.1");
    EXPECT_EQ(body, "hello from 127.0.0.1");
    EXPECT_FALSE(request.error());
}

TEST_F(HttpTest, FollowsRedirectsWithinTheLimit) {
    HttpRequest request = client.GetText(server.Url("/redirect-ok"));
    ASSERT_TRUE(PollUntilDone(client, request));
    EXPECT_TRUE(request.succeeded()) << request.errorText();
    EXPECT_EQ(request.text(), "hello from 127.0.0.1");
    // The hit count shows that the target itself was requested, exactly once, rather than the text
    // coming from the redirecting path.
    EXPECT_EQ(server.Hits("/text"), 1);
}

TEST_F(HttpTest, DecodesPngIntoRgbaPixels) {
    HttpImage image;
    ASSERT_NO_FATAL_FAILURE(FetchImage("/image.png", image));
    // The served gradient: red grows to the right, green downwards.
    auto pixel = [&](int x, int y, int channel) { return image.rgba[static_cast<std::size_t>((y * 16 + x) * 4 + channel)]; };
    // Pixels are stored row by row, four bytes each: pixel(15, 0, 0) reads byte 60, and pixel(0,
    // 7, 1) reads byte (7 * 16 + 0) * 4 + 1 = 449.
    EXPECT_EQ(pixel(0, 0, 0), 0);
    EXPECT_EQ(pixel(15, 0, 0), 255);
    EXPECT_EQ(pixel(0, 7, 1), 255);
    EXPECT_EQ(pixel(5, 3, 2), 0x40);
    EXPECT_EQ(pixel(9, 4, 3), 255);
}

TEST_F(HttpTest, DecodesJpegIntoRgbaPixels) {
    HttpImage image;
    ASSERT_NO_FATAL_FAILURE(FetchImage("/image.jpg", image));
    // Red at both ends of row 2: bytes 188 and 128.
    const auto right = image.rgba[(2 * 16 + 15) * 4];
    const auto left = image.rgba[(2 * 16 + 0) * 4];
    EXPECT_GT(right, left + 150) << "lossy, but the gradient survives";
    // Byte 3 is the first pixel's alpha. JPEG carries no alpha, so the decoder has to fill it in
    // as opaque.
    EXPECT_EQ(image.rgba[3], 255);
}

TEST_F(HttpTest, DestroyingTheRequestCancelsIt) {
    int callbacks = 0;
    {
        HttpRequest request = client.GetText(server.Url("/drip"), [&](const HttpResponse&) { ++callbacks; });
        // Polls until the server has seen the request, for 200 rounds of at least 5 ms, so that
        // the destructor below meets a transfer under way and not one that never left.
        for (int i = 0; i < 200 && server.Hits("/drip") == 0; ++i) {
            client.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_EQ(server.Hits("/drip"), 1);
        EXPECT_EQ(client.activeCount(), 1);
    }
    EXPECT_EQ(client.activeCount(), 0);
    // Further polls give a callback left behind by the destroyed request its chance to run.
    for (int i = 0; i < 20; ++i) client.Poll();
    EXPECT_EQ(callbacks, 0);
}

TEST_F(HttpTest, CancelEndsTheRequestWithoutItsCallback) {
    int callbacks = 0;
    HttpRequest request = client.GetText(server.Url("/drip"), [&](const HttpResponse&) { ++callbacks; });
    client.Poll();
    request.Cancel();
    EXPECT_TRUE(request.isDone());
    // Read before any further poll: Cancel must settle the state itself.
    EXPECT_EQ(request.error().kind, HttpErrorKind::Cancelled);
    EXPECT_EQ(client.activeCount(), 0);
    client.Poll();
    EXPECT_EQ(callbacks, 0);
}

TEST_F(HttpTest, ACancelledFinishedRequestDropsItsPendingCallback) {
    int callbacks = 0;
    // The scheme is refused inside GetText, which leaves a request that is done while its callback
    // is still pending.
    HttpRequest request = client.GetText("javascript:void(0)", [&](const HttpResponse&) { ++callbacks; });
    EXPECT_TRUE(request.isDone()) << "refused at once, callback waiting for the next poll";
    request.Cancel();
    client.Poll();
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(request.error().kind, HttpErrorKind::BadScheme) << "the result it already had stays";
}

TEST_F(HttpTest, ACallbackMayDestroyItsOwnRequestAndStartAnother) {
    // Held by pointer so that the callback can destroy the very request it belongs to.
    auto first = std::make_unique<HttpRequest>();
    HttpRequest second;
    bool secondDone = false;
    *first = client.GetText(server.Url("/text"), [&](const HttpResponse& response) {
        EXPECT_EQ(response.body, "hello from 127.0.0.1");
        // The callback goes on using its captures after this line, so the client must keep the
        // callable alive until it returns, even though its request is gone.
        first.reset();
        second = client.GetText(server.Url("/status/404"), [&](const HttpResponse&) { secondDone = true; });
    });
    // PollUntilDone needs a request that stays alive, and this one vanishes during a poll, so the
    // loop watches a flag instead.
    for (int i = 0; i < 2000 && !secondDone; ++i) {
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(first, nullptr);
    EXPECT_TRUE(secondDone);
    EXPECT_EQ(second.statusCode(), 404);
}

TEST_F(HttpTest, ACallbackMayDestroyAnotherFinishedRequest) {
    std::optional<HttpRequest> a, b;
    int callbacks = 0;
    // Both requests are refused at once, so both callbacks are due in the same Poll. The first
    // destroys b, whose callback must then be skipped: a count of 2 would mean it still ran.
    a = client.GetText("file:///a", [&](const HttpResponse&) {
        ++callbacks;
        b.reset();
    });
    b = client.GetText("file:///b", [&](const HttpResponse&) { ++callbacks; });
    client.Poll();
    EXPECT_EQ(callbacks, 1);
}

TEST(Http, ShuttingTheClientDownEndsItsRequests) {
    TestHttpServer server;
    // Declared outside the scope so that it outlives its client and must still answer isDone and
    // error afterwards.
    HttpRequest request;
    {
        Http client;
        request = client.GetText(server.Url("/drip"));
        client.Poll();
    }
    EXPECT_TRUE(request.isDone());
    EXPECT_EQ(request.error().kind, HttpErrorKind::Cancelled);
}

TEST(Http, RequestsMadeWhileLibcurlLoadsWaitForItThenGoOut) {
    TestHttpServer server;
    Http client(Http::kCurlLibrary);  // a library of its own, so the load starts now
    int callbacks = 0;
    HttpRequest request = client.GetText(server.Url("/text"), [&](const HttpResponse&) { ++callbacks; });
    EXPECT_FALSE(request.isDone());
    EXPECT_EQ(client.activeCount(), 1) << "a waiting request counts as running";
    ASSERT_TRUE(PollUntilDone(client, request));
    EXPECT_EQ(request.text(), "hello from 127.0.0.1");
    EXPECT_EQ(callbacks, 1);
}

TEST(Http, AClientShutDownWhileLibcurlLoadsCancelsItsWaitingRequests) {
    HttpRequest request;
    {
        Http client(Http::kCurlLibrary);
        // No poll follows, so the request is still waiting when the client is destroyed.
        request = client.GetText("http://127.0.0.1:9/never");
    }
    EXPECT_TRUE(request.isDone());
    EXPECT_EQ(request.error().kind, HttpErrorKind::Cancelled);
}

TEST(Http, WithoutLibcurlRequestsEndUnavailableWithOneLogLine) {
    LogCapture log;
    Http client("libbrakmoor-no-such-curl.so.4");
    int callbacks = 0;
    HttpRequest first = client.GetText("http://127.0.0.1:9/promo", [&](const HttpResponse&) { ++callbacks; });
    // The first request learns that the library is missing only while polling. From then on the
    // client knows, and the second is refused inside GetImage.
    ASSERT_TRUE(PollUntilDone(client, first));
    EXPECT_EQ(first.error().kind, HttpErrorKind::Unavailable);
    EXPECT_NE(first.errorText().find("libbrakmoor-no-such-curl.so.4"), std::string::npos) << first.errorText();
    EXPECT_EQ(callbacks, 1);
    HttpRequest second = client.GetImage("https://127.0.0.1:9/picture.png");
    EXPECT_TRUE(second.isDone()) << "known to be missing: refused at once";
    EXPECT_EQ(second.error().kind, HttpErrorKind::Unavailable);
    HttpRequest third = client.GetText("ftp://127.0.0.1/file");
    EXPECT_EQ(third.error().kind, HttpErrorKind::BadScheme) << "checked before the library is needed";
    EXPECT_EQ(log.Count("HTTP: libbrakmoor-no-such-curl.so.4 is not available"), 1);
}

TEST(Http, AnEmptyRequestIsDoneSoNoRoutineWaitsForever) {
    const HttpRequest request;
    EXPECT_TRUE(request.isDone());
    EXPECT_EQ(request.error().kind, HttpErrorKind::Cancelled);
}

// The frame loop's part: polls the client at the start of every frame.
class PollSystem : public EngineSystem {
public:
    explicit PollSystem(Http& client) : client_(client) {}
    void BeginFrame() override { client_.Poll(); }

private:
    Http& client_;
};

// AddComponent takes no constructor arguments here, so the client and the address are static and
// must be set before the component starts.
class PromoFetcher : public Component {
    BRAKMOOR_REFLECT(PromoFetcher)
public:
    static inline Http* client = nullptr;
    static inline std::string url;
    std::string body;
    std::string error;
    bool finished = false;

    void Start() override { StartRoutine(Fetch()); }

    Routine Fetch() {
        // The request lives in the coroutine's frame, so destroying the routine destroys the
        // request and thereby cancels it.
        HttpRequest request = client->GetText(url);
        co_await request;
        body = request.text();
        error = request.errorText();
        // Set last: the test reads body and error once it sees this flag.
        finished = true;
    }
};
BRAKMOOR_COMPONENT(PromoFetcher)

class HttpRoutine : public ::testing::Test {
protected:
    TestHttpServer server;
    Http client;
    GameHarness game;
    PollSystem poller{client};

    void SetUp() override {
        game.engine().AddSystem(&poller);
        PromoFetcher::client = &client;
    }
    // The poller is declared last and so destroyed first. It must leave the engine before that, or
    // the engine would keep a pointer to a dead system.
    void TearDown() override { game.engine().RemoveSystem(&poller); }
};

TEST_F(HttpRoutine, ARoutineAwaitsTheRequest) {
    PromoFetcher::url = server.Url("/text");
    auto* fetcher = GameObject::Create("promo")->AddComponent<PromoFetcher>();
    // The short sleep in the condition gives the server real time between frames.
    ASSERT_TRUE(game.StepUntil([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return fetcher->finished;
    }, 5000));
    EXPECT_EQ(fetcher->body, "hello from 127.0.0.1");
    EXPECT_EQ(fetcher->error, "");
}

TEST_F(HttpRoutine, DestroyingTheWaitingRoutineCancelsTheRequest) {
    PromoFetcher::url = server.Url("/drip");
    GameObject* object = GameObject::Create("promo");
    object->AddComponent<PromoFetcher>();
    ASSERT_TRUE(game.StepUntil([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return server.Hits("/drip") == 1;
    }, 5000));
    EXPECT_EQ(client.activeCount(), 1);
    Destroy(object);
    game.Step(2);
    EXPECT_EQ(client.activeCount(), 0);
}

}  // namespace
}  // namespace brakmoor
