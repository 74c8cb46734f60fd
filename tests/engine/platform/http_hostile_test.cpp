// Misbehaving servers and refused addresses: every request ends within its limit with
// the right error, its cause in the text, and the callback run once.
#include "engine/platform/http/http.h"

#include "tests/engine/platform/http_wait.h"
#include "tests/engine/platform/test_http_server.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace brakmoor {
namespace {

// A fixture object is built for each test, so the hit counts start from zero every time.
struct Servers {
    TestHttpServer http;
    SilentServer silent;
};

struct HostileCase {
    const char* name;
    // Builds the address when the test runs, because the table exists before any server has a
    // port.
    std::function<std::string(Servers&)> url;
    bool image;
    HttpErrorKind expected;
    // Zero when no response arrived. A transfer that fails later keeps the code it received, so
    // the slow drip times out with 200 and a refused redirect shows 302.
    long status;              // expected status code
    const char* textPart;     // expected in the error text
    // Concerns the http member only. The case that never answers contacts the silent server, so it
    // is false there too.
    bool reachesServer;       // false: refused before any request
};

// The path is captured by value, since the function is kept in the static table long after this
// argument is gone.
std::function<std::string(Servers&)> Path(std::string path) {
    return [path](Servers& servers) { return servers.http.Url(path); };
}

std::function<std::string(Servers&)> Literal(std::string url) {
    return [url](Servers&) { return url; };
}

// The text cap of 2097152 bytes is 2 * 1024 * 1024, and it is tried with the length announced and
// with chunks, where the size shows only as data arrives. The vast image is 2^25 pixels a side,
// 2^50 in all, so a 32-bit pixel count would overflow. Redirects are held to the same scheme rule
// as the first address.
const HostileCase kCases[] = {
    {"status_404", Path("/status/404"), false, HttpErrorKind::Status, 404, "404", true},
    {"status_500", Path("/status/500"), false, HttpErrorKind::Status, 500, "500", true},
    {"connection_refused", [](Servers&) { return "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/"; }, false,
     HttpErrorKind::Refused, 0, "connect", false},
    {"never_answers", [](Servers& s) { return "http://127.0.0.1:" + std::to_string(s.silent.port()) + "/"; }, false,
     HttpErrorKind::Timeout, 0, "timed out", false},
    {"slow_drip", Path("/drip"), false, HttpErrorKind::Timeout, 200, "timed out", true},
    {"over_cap_with_length", Path("/large-with-length"), false, HttpErrorKind::TooLarge, 200, "2097152-byte", true},
    {"over_cap_chunked", Path("/large-chunked"), false, HttpErrorKind::TooLarge, 200, "2097152-byte", true},
    {"redirect_loop", Path("/redirect-loop"), false, HttpErrorKind::TooManyRedirects, 302, "5 redirects", true},
    {"redirect_to_file", Path("/redirect-file"), false, HttpErrorKind::BadScheme, 302, "scheme", true},
    {"redirect_to_ftp", Path("/redirect-ftp"), false, HttpErrorKind::BadScheme, 302, "scheme", true},
    {"file_url", Literal("file:///etc/passwd"), false, HttpErrorKind::BadScheme, 0, "http and https", false},
    {"javascript_url", Literal("javascript:alert(document.cookie)"), false, HttpErrorKind::BadScheme, 0, "http and https", false},
    {"ftp_url", [](Servers& s) { return "ftp://127.0.0.1:" + std::to_string(s.http.port()) + "/"; }, false,
     HttpErrorKind::BadScheme, 0, "http and https", false},
    {"scheme_without_host", Literal("http://"), false, HttpErrorKind::BadScheme, 0, "http and https", false},
    {"malformed_host", Literal("http://[::1/"), false, HttpErrorKind::BadUrl, 0, "malformed", false},
    {"image_not_an_image", Path("/not-an-image"), true, HttpErrorKind::NotAnImage, 200, "not a PNG or JPEG", true},
    {"image_truncated_png", Path("/truncated.png"), true, HttpErrorKind::NotAnImage, 200, "decode", true},
    {"image_gif", Path("/gif"), true, HttpErrorKind::NotAnImage, 200, "not a PNG or JPEG", true},
    {"image_huge_dimensions", Path("/huge.png"), true, HttpErrorKind::TooLarge, 200, "decode limit", true},
    {"image_past_the_decoders_limit", Path("/vast.png"), true, HttpErrorKind::TooLarge, 200,
     "image of 33554432x33554432 is too large", true},
    {"image_404", Path("/status/404"), true, HttpErrorKind::Status, 404, "404", true},
};

class HttpHostile : public ::testing::TestWithParam<HostileCase> {
protected:
    Servers servers;
    // Declared after the servers, so it is destroyed before them and they outlive any transfer it
    // still holds.
    Http client;
    // Short limits let the cases that end by timeout finish quickly.
    void SetUp() override { client.SetTimeouts(1000, 1000); }
};

TEST_P(HttpHostile, EndsWithTheRightError) {
    const HostileCase& c = GetParam();
    const std::string url = c.url(servers);
    int callbacks = 0;
    HttpErrorKind seen = HttpErrorKind::None;
    // Captures locals by reference, which holds because the polling that runs it happens inside
    // this test.
    auto callback = [&](const HttpResponse& response) {
        ++callbacks;
        seen = response.error.kind;
    };
    HttpRequest request = c.image ? client.GetImage(url, callback) : client.GetText(url, callback);
    EXPECT_EQ(callbacks, 0) << "callbacks run from Poll, never inside the call that starts the request";
    ASSERT_TRUE(PollUntilDone(client, request)) << url;

    EXPECT_EQ(request.error().kind, c.expected) << HttpErrorKindName(request.error().kind) << ": " << request.errorText();
    EXPECT_FALSE(request.succeeded());
    EXPECT_EQ(request.statusCode(), c.status);
    EXPECT_NE(request.errorText().find(c.textPart), std::string::npos) << request.errorText();
    // Checked after the request is done, so both a missing callback and a repeated one fail.
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(seen, c.expected);
    // A failed request must also leave the active list, or failures would pile up in the client.
    EXPECT_EQ(client.activeCount(), 0);
    if (!c.reachesServer) {
        EXPECT_EQ(servers.http.TotalHits(), 0);
    }
    if (c.image) {
        // A picture that fails to decode must leave no partial pixels behind.
        EXPECT_TRUE(request.image().rgba.empty());
    }
    // Holds for failures too: a body that runs over the cap may be kept in part, but never past
    // the limit for its kind.
    EXPECT_LE(request.text().size(), c.image ? Http::kMaxImageBytes : Http::kMaxTextBytes);
}

// The case names become test names, which GoogleTest limits to letters, digits and underscores and
// requires to be unique.
INSTANTIATE_TEST_SUITE_P(Behaviours, HttpHostile, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

struct BadAnswerCase {
    const char* name;
    // Raw bytes, status line included, so a case can break the protocol itself.
    std::string answer;
    const char* textPart;
};

class HttpBadAnswer : public ::testing::TestWithParam<BadAnswerCase> {};

// An answer that is not HTTP is named for what it is, never taken for a redirect.
TEST_P(HttpBadAnswer, IsNamedForWhatIsWrong) {
    RawServer server(GetParam().answer);
    Http client;
    client.SetTimeouts(1000, 2000);
    HttpRequest request = client.GetText(server.Url());
    ASSERT_TRUE(PollUntilDone(client, request));
    EXPECT_EQ(request.error().kind, HttpErrorKind::BadAnswer)
        << HttpErrorKindName(request.error().kind) << ": " << request.errorText();
    EXPECT_NE(request.errorText().find(GetParam().textPart), std::string::npos) << request.errorText();
    EXPECT_EQ(request.errorText().find("redirect"), std::string::npos) << request.errorText();
}

// The garbage starts with a zero byte, so its length is passed explicitly; without it the string
// would be empty. The 16 bytes are four escapes, seven letters, four line-end characters and the
// literal's closing zero.
INSTANTIATE_TEST_SUITE_P(
    Answers, HttpBadAnswer,
    ::testing::Values(BadAnswerCase{"http_0_9", "{\"game\": \"x\"}\n", "no HTTP status line"},
                      BadAnswerCase{"binary_garbage", std::string("\x00\xff\x13\x37garbage\r\n\r\n", 16),
                                    "no HTTP status line"},
                      BadAnswerCase{"broken_status_line", "HTTP/1.1 two hundred OK\r\n\r\nbody", "HTTP"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(HttpLimits, RedirectLoopStopsAfterFiveRedirects) {
    Servers servers;
    Http client;
    HttpRequest request = client.GetText(servers.http.Url("/redirect-loop"));
    ASSERT_TRUE(PollUntilDone(client, request));
    // The first request counts as well, so five followed redirects make six hits. A seventh would
    // mean that the limit was applied one step late.
    EXPECT_EQ(servers.http.Hits("/redirect-loop"), 1 + Http::kMaxRedirects);
}

}  // namespace
}  // namespace brakmoor
