// The links screen from the shipped prefab: opening accepts input 0.1 s later, each
// button does its one thing, and links leave through the app's URL opener.

#include "game/ui/cross_promotion_screen.h"

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/data/prefab_library.h"
#include "engine/platform/app.h"
#include "engine/ui/button.h"
#include "game/core/settings/global_class.h"
#include "tests/game/services/url_recorder.h"
#include "tests/support/game_harness.h"
#include "tests/support/input_driver.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace brakmoor {
namespace {

// Presses the links screen's buttons by name and checks what leaves it: log lines, opened
// addresses, a quit request or the screen closing. The fixture makes a copy of the shipped prefab
// and gives it this studio address, and UrlRecorder collects the links. InitScreen shows the
// screen at once but input is refused until isUpdateInput turns true, so tests that expect a
// button to work go through Open first. The last test checks the addresses set by the start-up
// scene itself.
constexpr const char* kStudio = "https://studio.example.org/";

class CrossPromotionScreenTest : public testing::Test {
protected:
    void SetUp() override {
        std::vector<std::string> errors;
        const GameObject* original = game.engine().scenes().prefabs().Get("services/cross_promotion_screen", errors);
        ASSERT_NE(original, nullptr) << (errors.empty() ? "" : errors.front());
        root = Instantiate(*original);
        screen = root->GetComponent<CrossPromotionScreen>();
        screen->studioSite = kStudio;
        // One frame for the new screen to settle; the first test expects it closed afterwards
        // until InitScreen is called.
        game.Step(1);
    }
    // The name must be that of an object under Content that exists in the prefab, since the result
    // of Find is used unchecked.
    Button* ButtonNamed(const std::string& name) {
        return root->transform()->Find("Content/" + name)->gameObject()->GetComponent<Button>();
    }
    void Open() {
        screen->InitScreen();
        // At 45 frames a second, eight frames are about 0.18 s; four would fall short at 0.09 s.
        game.Step(8);  // past the 0.1 s before input is accepted
    }

    GameHarness game;
    GameObject* root = nullptr;
    CrossPromotionScreen* screen = nullptr;
};

// A tap meant for what was there before does nothing here: no link, no quit, no close.
TEST_F(CrossPromotionScreenTest, ClosedUntilOpenedThenInputAfterTheDelay) {
    // Created before the clicks so that a link opened by any of them is caught.
    UrlRecorder opened;
    EXPECT_FALSE(screen->isShown());
    EXPECT_EQ(CrossPromotionScreen::instance(), screen);
    screen->InitScreen();
    EXPECT_TRUE(screen->isShown());
    EXPECT_FALSE(screen->isUpdateInput);
    for (const std::string name : {"Install", "More Games", "Sponsor Logo", "Quorr Logo", "Exit", "Back"}) {
        ButtonNamed(name)->Click();
        EXPECT_EQ(game.log().Count(name + " is not in active screen"), 1) << name;
    }
    EXPECT_EQ(game.log().Count("Install Selected"), 0);
    EXPECT_EQ(game.log().Count("Exit Selected"), 0);
    EXPECT_FALSE(App::Global().quitRequested());
    EXPECT_TRUE(screen->isShown()) << "Back closed it";
    EXPECT_TRUE(opened.Wait().empty());
    game.Step(8);
    EXPECT_TRUE(screen->isUpdateInput);
}

TEST_F(CrossPromotionScreenTest, BackButtonAndBackKeyLeaveTheScreen) {
    Open();
    ButtonNamed("Back")->Click();
    EXPECT_FALSE(screen->isShown());
    // Opens again after a close, which also shows that one screen can be shown repeatedly, and
    // waits again before the key is pressed.
    Open();
    PressBack(game);
    EXPECT_FALSE(screen->isShown());
}

TEST_F(CrossPromotionScreenTest, InstallOnlyLogs) {
    UrlRecorder opened;
    Open();
    ButtonNamed("Install")->Click();
    EXPECT_EQ(game.log().Count("Install Selected"), 1);
    EXPECT_TRUE(screen->isShown());
    EXPECT_FALSE(App::Global().quitRequested());
    EXPECT_TRUE(opened.Wait().empty());
}

TEST_F(CrossPromotionScreenTest, LinksOpenTheDeveloperPageAndTheStudioSite) {
    UrlRecorder opened;
    Open();
    ButtonNamed("More Games")->Click();
    ButtonNamed("Sponsor Logo")->Click();
    ButtonNamed("Quorr Logo")->Click();
    // Two buttons share the developer page, so it is expected twice: a button that did nothing
    // would leave the list one short.
    std::vector<std::string> expected{GlobalClass::moreGamesAndroid, GlobalClass::moreGamesAndroid, kStudio};
    // Sorted to match the recorder's list, so the test does not depend on the order in which the
    // links were opened.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(opened.Wait(), expected);
}

// Last in its process: quitting cannot be taken back.
TEST_F(CrossPromotionScreenTest, ExitQuitsTheApp) {
    Open();
    ButtonNamed("Exit")->Click();
    EXPECT_EQ(game.log().Count("Exit Selected"), 1);
    EXPECT_TRUE(App::Global().quitRequested());
}

TEST(CrossPromotionScreenShipped, TheStartUpSceneSetsTheDeveloperPageAndTheStudioSite) {
    // Saved before the scene loads, because start-up replaces this static with the screen's
    // developerPage. It is put back at the end so that later tests see the built-in address.
    const std::string builtIn = GlobalClass::moreGamesAndroid;
    GameHarness game({.scene = "startup"});
    CrossPromotionScreen* screen = CrossPromotionScreen::instance();
    ASSERT_NE(screen, nullptr);
    game.Step(1);
    EXPECT_FALSE(screen->isShown()) << "closed from its first frame";
    EXPECT_FALSE(screen->studioSite.empty());
    EXPECT_EQ(GlobalClass::moreGamesAndroid, screen->developerPage);
    GlobalClass::moreGamesAndroid = builtIn;
}

}  // namespace
}  // namespace brakmoor
