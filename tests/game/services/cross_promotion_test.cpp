// The promotion panel against a real promotion service on 127.0.0.1: a good promotion
// fills and shows the panel; every hostile answer is one "CrossPromo : " line, a hidden
// panel and frames that never wait for the network.

#include "game/services/cross_promotion.h"

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/data/prefab_library.h"
#include "engine/render/texture.h"
#include "engine/platform/app.h"
#include "engine/platform/http/http.h"
#include "engine/platform/platform_system.h"
#include "engine/ui/button.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "game/core/settings/global_class.h"
#include "tests/game/services/platform_loop.h"
#include "tests/game/services/promo_server.h"
#include "tests/game/services/tls_promo_server.h"
#include "tests/game/services/url_recorder.h"
#include "tests/support/game_harness.h"
#include "tests/support/input_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace brakmoor {
namespace {

using Clock = std::chrono::steady_clock;

// Joins the captured log into one text, so a failed count also prints what was really logged.
std::string Lines(const LogCapture& log) {
    std::string text;
    for (const std::string& line : log.lines()) text += line + "\n";
    return text;
}

// Borrowed pointers into one instantiated prefab; nothing here is owned. They all stay null when
// the prefab cannot be loaded.
struct Panel {
    CrossPromotion* promo = nullptr;
    Text* name = nullptr;
    Text* description = nullptr;
    RawImage* picture = nullptr;
    GameObject* panel = nullptr;
    Button* playNow = nullptr;
    Button* back = nullptr;
};

// The panel of the shipped prefab, pointed at base, with the test's short limits.
Panel MakePanel(GameHarness& game, const std::string& base) {
    Panel made;
    std::vector<std::string> errors;
    const GameObject* original = game.engine().scenes().prefabs().Get("services/cross_promotion", errors);
    EXPECT_NE(original, nullptr) << (errors.empty() ? "" : errors.front());
    if (!original) return made;
    // Creating the panel does not send the request yet. The address and limits written below still
    // count because no frame has been stepped.
    GameObject* root = Instantiate(*original);
    made.promo = root->GetComponent<CrossPromotion>();
    made.promo->serviceUrl = base;
    // One second lets the slow cases end well inside the 20-second guard, yet is twice the
    // 0.5-second frame bound, so a frame that waited for a timeout would be noticed.
    made.promo->connectTimeout = 1;
    made.promo->requestTimeout = 1;
    // The hostile cases look for these limits in the log: 4096 bytes for the answer, 64 * 1024 =
    // 65536 bytes for the picture and 1024 pixels for its side. Change them together.
    made.promo->maxResponseBytes = 4096;
    made.promo->maxImageBytes = 64 * 1024;
    made.promo->maxImageSide = 1024;
    made.name = made.promo->txtGameName.Get();
    made.description = made.promo->txtGameDescription.Get();
    made.picture = made.promo->gameImage.Get();
    made.panel = made.promo->parentObject.Get();
    // The buttons are found by their path in the prefab, so renaming or moving Panel, Card,
    // PlayNow or Back there breaks this lookup.
    made.playNow = root->transform()->Find("Panel/Card/PlayNow")->gameObject()->GetComponent<Button>();
    made.back = root->transform()->Find("Panel/Card/Back")->gameObject()->GetComponent<Button>();
    return made;
}

// Steps frames as the network answers; the slowest frame, or a negative value if the
// promotion never settled within the guard.
double SettleSlowestFrame(GameHarness& game, CrossPromotion& promo) {
    // Time is real here, not game time, because the server answers from its own thread. The guard
    // keeps a request that never ends from hanging the whole run.
    double slowest = 0;
    const auto guard = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < guard) {
        const auto start = Clock::now();
        game.Step(1);
        // Only Step is timed. The sleep below gives the server time to work and is left out of the
        // measurement.
        slowest = std::max(slowest, std::chrono::duration<double>(Clock::now() - start).count());
        if (promo.isSettled()) return slowest;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // No measured frame can be negative, so callers turn this into a failure with ASSERT_GE(...,
    // 0).
    return -1;
}

class CrossPromotionTest : public testing::Test {
protected:
    // The order of these members matters. They are destroyed in reverse: loop unplugs the platform
    // system while the engine still exists, then the game goes, and the server outlives both.
    PromoServer server;
    GameHarness game;
    PlatformLoop loop{game};
};

TEST_F(CrossPromotionTest, GoodPromotionFillsAndShowsThePanel) {
    Panel panel = MakePanel(game, server.Base("good"));
    ASSERT_NE(panel.promo, nullptr);
    game.Step(1);
    EXPECT_FALSE(panel.panel->activeSelf()) << "hidden before the first frame";
    EXPECT_FALSE(panel.promo->isShown());
    ASSERT_GE(SettleSlowestFrame(game, *panel.promo), 0);
    game.Step(1);

    EXPECT_TRUE(panel.promo->isShown());
    EXPECT_TRUE(panel.panel->activeInHierarchy());
    EXPECT_EQ(panel.name->text(), "Tower Rush");
    EXPECT_EQ(panel.description->text(), "Stack the tower before the storm.");
    ASSERT_NE(panel.picture->texture(), nullptr);
    EXPECT_EQ(panel.picture->texture()->width(), 64);
    EXPECT_EQ(panel.picture->texture()->height(), 32);
    // Shown 2:1 in its wider frame, not stretched to it.
    EXPECT_TRUE(panel.picture->preserveAspect());
    // The bounds start inside out, so the first vertex sets all four. A 64x32 picture in a 760x400
    // frame is limited by width: 760 wide gives 380 high, which fits, while 400 high would need
    // 800 across. Hence the ratio of 2 and the full width of 760.
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (const UiVertex& v : panel.picture->Mesh(Rect(-380, -200, 760, 400)).vertices) {
        x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
    }
    EXPECT_NEAR((x1 - x0) / (y1 - y0), 2.0f, 1e-3f);
    EXPECT_NEAR(x1 - x0, 760.0f, 1e-3f);
    EXPECT_EQ(panel.promo->link(), "https://play.example.org/store/apps/details?id=org.example.tower");
    // The promotion path, then the identifier, with nothing appended; then the picture.
    const std::vector<std::string> expected = {"/good/api/v1/getpromo/" + App::Global().identifier(),
                                               "/good/upload/game.png"};
    // The whole list is compared, so a retry, an extra request or a picture asked for before the
    // promotion fails here too.
    EXPECT_EQ(server.paths(), expected);
    EXPECT_EQ(game.log().Count("call in show cross promo"), 1);
}

TEST_F(CrossPromotionTest, BackButtonAndBackKeyCloseTheShownPanel) {
    Panel panel = MakePanel(game, server.Base("good"));
    ASSERT_GE(SettleSlowestFrame(game, *panel.promo), 0);
    ASSERT_TRUE(panel.promo->isShown());
    PressBack(game);
    EXPECT_FALSE(panel.promo->isShown());
    EXPECT_FALSE(panel.panel->activeSelf());
    PressBack(game);  // hidden: nothing happens
    EXPECT_FALSE(panel.promo->isShown());

    // Opens the same panel again without a new request, so the Back button is tried from the shown
    // state just as the key was.
    panel.promo->ShowCrossPromo();
    panel.promo->ButtonClick(panel.back);
    EXPECT_FALSE(panel.promo->isShown());
}

TEST_F(CrossPromotionTest, PlayNowOpensTheHttpsStoreLinkOnlyWhileShown) {
    // Made before any click, since it records links by putting its own opener first on the PATH.
    UrlRecorder opened;
    Panel panel = MakePanel(game, server.Base("good"));
    ASSERT_GE(SettleSlowestFrame(game, *panel.promo), 0);
    // The answer has arrived and its link is held, so only being hidden can stop the click from
    // opening it.
    panel.promo->HideCrossPromo();
    panel.promo->ButtonClick(panel.playNow);
    EXPECT_TRUE(opened.Wait().empty()) << "hidden: nothing opens";

    panel.promo->ShowCrossPromo();
    panel.promo->ButtonClick(panel.playNow);
    // Exactly one entry: the click made while hidden has not opened anything late either.
    EXPECT_EQ(opened.Wait(), (std::vector<std::string>{"https://play.example.org/store/apps/details?id=org.example.tower"}));
}

TEST_F(CrossPromotionTest, WithoutAPromotionPlayNowOpensTheDeveloperPage) {
    UrlRecorder opened;
    Panel panel = MakePanel(game, ClosedBase());
    ASSERT_GE(SettleSlowestFrame(game, *panel.promo), 0);
    // A failed request never shows the panel, so the test shows it by hand to reach PlayNow.
    panel.promo->ShowCrossPromo();
    panel.promo->ButtonClick(panel.playNow);
    EXPECT_EQ(opened.Wait(), (std::vector<std::string>{GlobalClass::moreGamesAndroid}));
}

// One hostile answer: where the panel is pointed and which words its log line must hold.
struct HostileCase {
    const char* name;
    // A function and not a string, because cases are built when the tests are registered, before a
    // fixture has started the server whose address they need.
    std::function<std::string(const PromoServer&)> base;
    const char* logPart;  // in the one "CrossPromo : " line
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// HostileCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

// The name is captured by value because the returned function is called long after this one has
// ended.
std::function<std::string(const PromoServer&)> Case(std::string name) {
    return [name](const PromoServer& server) { return server.Base(name); };
}

// Each case gets a server, a game and a log of its own through the base fixture, so the log counts
// start from nothing.
class CrossPromotionHostile : public CrossPromotionTest, public testing::WithParamInterface<HostileCase> {};

TEST_P(CrossPromotionHostile, LogsOneLineKeepsThePanelHiddenAndNeverHoldsAFrame) {
    const HostileCase& c = GetParam();
    Panel panel = MakePanel(game, c.base(server));
    ASSERT_NE(panel.promo, nullptr);
    const double slowest = SettleSlowestFrame(game, *panel.promo);
    ASSERT_GE(slowest, 0) << "the request never ended";
    // Two frames past the end of the request would bring out a second log line or a panel shown
    // late.
    game.Step(2);

    EXPECT_EQ(game.log().Count("CrossPromo : "), 1) << Lines(game.log());
    // The count above would pass for any single failure. This part shows that the intended check
    // ended the request, for example the pixel limit and not the byte limit for the wide picture.
    EXPECT_EQ(game.log().Count(c.logPart), 1) << Lines(game.log());
    EXPECT_FALSE(panel.promo->isShown());
    EXPECT_FALSE(panel.panel->activeSelf());
    // The picture is requested after the promotion is read, so in the image cases the texts were
    // already known. They must still stay empty: a promotion is applied whole or not at all.
    EXPECT_EQ(panel.name->text(), "");
    EXPECT_EQ(panel.picture->texture(), nullptr);
    EXPECT_EQ(panel.promo->link(), GlobalClass::moreGamesAndroid) << "PlayNow still leads to the developer page";
    // Far below the one-second limits: the network never holds up a frame.
    EXPECT_LT(slowest, 0.5);
}

// The name of each case becomes the test's suffix, so it must be unique and hold only letters,
// digits and underscores. The byte and pixel limits in the expected words come from MakePanel.
INSTANTIATE_TEST_SUITE_P(
    Answers, CrossPromotionHostile,
    testing::Values(HostileCase{"no_server", [](const PromoServer&) { return ClosedBase(); }, "could not connect"},
                    HostileCase{"status_500", Case("status500"), "500"},
                    HostileCase{"body_over_cap", Case("huge"), "4096-byte limit"},
                    HostileCase{"slow_drip", Case("drip"), "timed out"},
                    HostileCase{"redirect_loop", Case("loop"), "redirects"},
                    HostileCase{"bad_json", Case("badjson"), "not JSON"},
                    HostileCase{"missing_fields", Case("missing"), "no gameLink"},
                    HostileCase{"link_of_another_scheme", Case("scheme"), "not an https address"},
                    HostileCase{"image_not_an_image", Case("notimage"), "PNG or JPEG"},
                    HostileCase{"image_over_byte_cap", Case("bigimage"), "65536-byte limit"},
                    HostileCase{"image_over_pixel_cap", Case("wideimage"), "1024-pixel limit"},
                    HostileCase{"reset_midway", Case("reset"), "bytes remaining"}),
    [](const testing::TestParamInfo<HostileCase>& answer) { return std::string(answer.param.name); });

// https on the loopback: a self-signed certificate is refused, unless the test trusts it.
TEST(CrossPromotionTls, SelfSignedServerIsRefusedThenAcceptedWithItsOwnCa) {
    // One server, and so one certificate, serves both halves; the only difference between them is
    // caFile.
    TlsPromoServer server;
    {
        GameHarness game;
        PlatformLoop loop(game);
        Panel panel = MakePanel(game, server.Base());
        ASSERT_GE(SettleSlowestFrame(game, *panel.promo), 0);
        EXPECT_FALSE(panel.promo->isShown());
        EXPECT_EQ(game.log().Count("CrossPromo : "), 1) << Lines(game.log());
        // Shows that the certificate was the reason for the refusal, not a failed connection.
        EXPECT_EQ(game.log().Count("certificate"), 1) << Lines(game.log());
    }
    GameHarness game;
    PlatformLoop loop(game);
    Panel panel = MakePanel(game, server.Base());
    // Set before the first frame, while the request has not yet been made.
    panel.promo->caFile = server.caFile();
    ASSERT_GE(SettleSlowestFrame(game, *panel.promo), 0);
    EXPECT_TRUE(panel.promo->isShown()) << Lines(game.log());
    EXPECT_EQ(panel.name->text(), "Tower Rush");
}

TEST(CrossPromotionShipped, WithNoServiceSetTheStartUpPanelAsksNothingAndSaysSoOnce) {
    GameHarness game({.scene = "startup"});
    PlatformLoop loop(game);
    CrossPromotion* promo = CrossPromotion::instance();
    ASSERT_NE(promo, nullptr);
    game.Step(1);
    EXPECT_FALSE(promo->isShown());
    // With nothing to ask for, the panel counts as settled after its first frame, so code waiting
    // on isSettled does not hang.
    EXPECT_TRUE(promo->isSettled());
    EXPECT_EQ(promo->requestUrl(), "");
    EXPECT_EQ(Http::Global().activeCount(), 0) << "no request is made";
    // Ten more frames show that the message is logged once and not every frame.
    game.Step(10);
    EXPECT_FALSE(promo->isShown());
    EXPECT_EQ(game.log().Count("CrossPromo : "), 1) << Lines(game.log());
    EXPECT_EQ(game.log().Count("CrossPromo : no promotion service is set"), 1);
}

TEST(CrossPromotionShipped, PromoUrlOverrideReplacesTheSceneAddress) {
    PromoServer server;
    // The override is static and must be in place before the scene's panel starts. It ends in a
    // slash here, while the address expected below has a single slash at the join.
    CrossPromotion::serviceUrlOverride = server.Base("good") + "/";
    GameHarness game({.scene = "startup"});
    PlatformLoop loop(game);
    CrossPromotion* promo = CrossPromotion::instance();
    ASSERT_NE(promo, nullptr);
    game.Step(1);
    // The panel has taken the address by now. Left set, the static would send the panels of later
    // tests to this server.
    CrossPromotion::serviceUrlOverride.clear();
    EXPECT_EQ(promo->requestUrl(), server.Base("good") + "/api/v1/getpromo/");
    ASSERT_GE(SettleSlowestFrame(game, *promo), 0);
    EXPECT_TRUE(promo->isShown() || promo->isWaiting()) << "the promotion came: shown at the menu";
}

}  // namespace
}  // namespace brakmoor
