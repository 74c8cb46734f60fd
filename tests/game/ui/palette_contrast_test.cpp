// The cues that matter in play, checked for players who do not tell red from green: each
// pair of states keeps a contrast under deuteranopia and protanopia simulation (Machado,
// Oliveira and Fernandes 2009, full severity, in linear RGB), and each also carries a
// cue that is not colour at all (a padlock, a "!" mark, a size). The world tiles' names
// keep 4.5:1 against what lies under them, locked or not.

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/data/prefab_library.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/progress/local_data_manager.h"
#include "game/ui/game_play_screen.h"
#include "game/ui/car_screen_def.h"
#include "game/ui/settings_screen.h"
#include "game/ui/world_selection_screen.h"
#include "tests/support/menu_start.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

namespace brakmoor {
namespace {

using Matrix3x3 = std::array<std::array<float, 3>, 3>;

// The identity leaves linear RGB unchanged, so normal sight goes through the same sums as the two
// simulated ones.
constexpr Matrix3x3 kNormal{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
// Each row makes one seen channel from red, green and blue in, and sums to 1 within rounding, so
// greys stay grey: 0.152286 + 1.052583 - 0.204868 is about 1.
constexpr Matrix3x3 kProtanopia{{{0.152286f, 1.052583f, -0.204868f},
                                 {0.114503f, 0.786281f, 0.099216f},
                                 {-0.003882f, -0.048116f, 1.051998f}}};
constexpr Matrix3x3 kDeuteranopia{{{0.367322f, 0.860646f, -0.227968f},
                                   {0.280085f, 0.672501f, 0.047413f},
                                   {-0.011820f, 0.042940f, 0.968881f}}};

// Undoes the sRGB curve, because the vision matrices and the luminance weights hold only for
// linear light. A stored 0.5 comes out near 0.214; the straight piece covers the darkest values.
float ToLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

// Relative luminance of a colour as seen through a vision matrix.
float SeenLuminance(const Color& color, const Matrix3x3& vision) {
    const float rgb[3] = {ToLinear(color.r), ToLinear(color.g), ToLinear(color.b)};
    float seen[3];
    for (int row = 0; row < 3; ++row) {
        const auto& m = vision[static_cast<size_t>(row)];
        // Negative coefficients can push a channel out of range. Pure blue through kProtanopia
        // gives red -0.204868 and blue 1.051998, held here to 0 and 1.
        seen[row] = std::clamp(m[0] * rgb[0] + m[1] * rgb[1] + m[2] * rgb[2], 0.0f, 1.0f);
    }
    // The weights sum to 1, so black gives 0 and white 1, the range Contrast counts on.
    return 0.2126f * seen[0] + 0.7152f * seen[1] + 0.0722f * seen[2];
}

// The WCAG ratio, from 1 for equal luminance to 21 for white on black (1.05 / 0.05). The order of
// the colours does not matter, and alpha is not looked at, so a translucent colour has to go
// through Over first.
float Contrast(const Color& a, const Color& b, const Matrix3x3& vision) {
    const float la = SeenLuminance(a, vision), lb = SeenLuminance(b, vision);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// A colour with alpha over an opaque one.
Color Over(const Color& top, const Color& under) {
    // Mixes the stored values without linearising them, so white at alpha 0.25 over black gives
    // 0.25. The result is opaque and can serve as the under colour of the next layer.
    return Color(top.r * top.a + under.r * (1 - top.a), top.g * top.a + under.g * (1 - top.a),
                 top.b * top.a + under.b * (1 - top.a), 1.0f);
}

struct Vision {
    const char* name;
    const Matrix3x3* matrix;
};
constexpr Vision kVisions[] = {{"normal", &kNormal}, {"deuteranopia", &kDeuteranopia}, {"protanopia", &kProtanopia}};

// Checks the same floor under all three visions. EXPECT rather than ASSERT lets one run report
// every vision that falls short, by name.
void ExpectContrast(const char* what, const Color& a, const Color& b, float least) {
    for (const Vision& vision : kVisions) {
        EXPECT_GE(Contrast(a, b, *vision.matrix), least) << what << " under " << vision.name;
    }
}

class Palette : public testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the bodies can take the screens'
    // instances as present.
    void SetUp() override { ASSERT_TRUE(start.ReachMenu()); }
    // A path that yields no object, or an object without an Image, gives transparent black, which
    // Over treats as nothing drawn.
    Color ImageColor(std::string_view path) {
        GameObject* object = start.Ui(path);
        const Image* image = object ? object->GetComponent<Image>() : nullptr;
        return image ? image->color() : Color(0, 0, 0, 0);
    }
    // ASSERT cannot be used in a function that returns a value, so load errors are only recorded
    // here and the callers check for null themselves.
    GameObject* Prefab(const char* path) {
        std::vector<std::string> errors;
        GameObject* prefab = SceneManager::Instance().prefabs().Get(path, errors);
        EXPECT_TRUE(errors.empty()) << path;
        return prefab;
    }
    // Declared before start, whose initialiser needs data.root(). Members are destroyed in
    // reverse, so the menu goes before its folder.
    TempData data;
    MenuStart start{data.root() + "/prefs.db"};
};

TEST_F(Palette, AffordableAndGreyedUpgradesDifferInLightAndByAPadlock) {
    GamePlayScreen* screen = GamePlayScreen::Instance();
    const Color card = ImageColor("GamePlay/Content/StartGroup/Card1");
    LocalDataManager::SetPlayerCredit(1000000);
    // The credit is set first and the cards refreshed after, both here and for the zero credit
    // below, so that the colour and the lock read next belong to that credit.
    screen->RefreshUpgradesData();
    // The upgrade is blended over its card, so the contrast is between the colours as they show
    // there, not between raw tints that may differ mainly in alpha.
    const Color affordable = Over(ImageColor("GamePlay/Content/StartGroup/Card1/Upgrade1"), card);
    EXPECT_FALSE(start.Ui("GamePlay/Content/StartGroup/Card1/Upgrade1/Lock"));
    LocalDataManager::SetPlayerCredit(0);
    screen->RefreshUpgradesData();
    const Color greyed = Over(ImageColor("GamePlay/Content/StartGroup/Card1/Upgrade1"), card);
    EXPECT_TRUE(start.Ui("GamePlay/Content/StartGroup/Card1/Upgrade1/Lock")) << "the padlock shows";
    ExpectContrast("affordable against greyed", affordable, greyed, 1.5f);
}

TEST_F(Palette, LowHealthDiffersInLightAndShowsItsMark) {
    GamePlayScreen* screen = GamePlayScreen::Instance();
    screen->SetPlayerHealth("90", 0.9);
    const Color healthy = ImageColor("GamePlay/Content/Hud/Health/Fill");
    EXPECT_FALSE(start.Ui("GamePlay/Content/Hud/Health/Low"));
    screen->SetPlayerHealth("10", 0.1);
    const Color low = ImageColor("GamePlay/Content/Hud/Health/Fill");
    EXPECT_TRUE(start.Ui("GamePlay/Content/Hud/Health/Low")) << "the warning mark shows";
    ExpectContrast("healthy against low", healthy, low, 1.5f);
    // The bar's own backing is laid over a fixed green-grey, so the outcome does not hang on what
    // the scene has behind the HUD.
    const Color back = Over(ImageColor("GamePlay/Content/Hud/Health"), Color(0.3f, 0.4f, 0.3f, 1));
    ExpectContrast("low fill against its bar", low, back, 1.5f);
}

TEST_F(Palette, AnAlertedEnemyShowsItsBarAndAMark) {
    GameObject* bar = Prefab("opponents/enemy_health_bar");
    ASSERT_NE(bar, nullptr);
    Transform* fill = bar->transform()->Find("Bar/Fill");
    Transform* back = bar->transform()->Find("Bar");
    Transform* mark = bar->transform()->Find("Bar/Alert");
    ASSERT_TRUE(fill && back && mark);
    const Color under(0.45f, 0.5f, 0.45f, 1);  // a mid-grey world behind the bar
    // Only the backing is blended with the world colour; the fill and the mark below are compared
    // by their own colours.
    const Color backing = Over(back->gameObject()->GetComponent<Image>()->color(), under);
    ExpectContrast("enemy health against its backing", fill->gameObject()->GetComponent<Image>()->color(), backing, 2.0f);
    ExpectContrast("alert mark against the world", mark->gameObject()->GetComponent<Image>()->color(), under, 1.8f);
}

TEST_F(Palette, CoinValuesDifferBySize) {
    const char* coins[] = {"opponents/coin_small", "opponents/coin_medium", "opponents/coin_large"};
    float last = 0;
    for (const char* coin : coins) {
        GameObject* prefab = Prefab(coin);
        ASSERT_NE(prefab, nullptr);
        Transform* face = prefab->transform()->Find("Spin/Face");
        ASSERT_NE(face, nullptr) << coin;
        const float size = face->localScale().x;
        // The array must run from the smallest coin up. With last at 0 the first needs only a
        // positive size; after a size of 1.0 the next must exceed 1.2.
        EXPECT_GT(size, last * 1.2f) << coin << " is clearly larger than the coin below it";
        last = size;
    }
}

TEST_F(Palette, SwitchesReadOnAndOffByTextAndLight) {
    SettingsScreen::Instance()->InitScreen();
    start.game().Step(1);
    // The fill is taken as the on colour and the track under it as the off colour, so both are
    // read at once without flipping the switch.
    const Color on = ImageColor("Settings/Content/Box/Sound/Slider/Fill");
    const Color off = ImageColor("Settings/Content/Box/Sound/Slider");
    ExpectContrast("switch on against off", on, off, 2.0f);
    GameObject* settings = start.Ui("Settings");
    ASSERT_NE(settings, nullptr);
    // These two lines ask only that both marks exist under the slider, not which of them is
    // showing.
    EXPECT_TRUE(settings->transform()->Find("Content/Box/Sound/Slider/OnMark"));
    EXPECT_TRUE(settings->transform()->Find("Content/Box/Sound/Slider/OffMark"));
}

// What shows at a window point inside a tile: its images drawn before the given element,
// one over another, over the screen's own backing.
Color TileColorAt(MenuStart& start, Transform& tile, const Transform& upTo, const Color& backing, Vector2 point) {
    Color seen = backing;
    std::vector<Graphic*> graphics;
    tile.gameObject()->GetComponentsInChildren(graphics);  // in drawing order
    for (Graphic* graphic : graphics) {
        // Whatever comes from this element onwards is drawn over the point's backdrop, the name's
        // own text included, so the walk ends here.
        if (graphic->transform() == &upTo) break;
        const auto* image = dynamic_cast<Image*>(graphic);
        // Texts are passed over, and so are inactive images. That is how switching the lock object
        // on or off changes the colour found.
        if (!image || !image->isActiveAndEnabled()) continue;
        const Rect r = start.ScreenRect(*image->GetComponent<RectTransform>());
        // An image counts as one flat colour over its whole rectangle; the shape of its sprite
        // plays no part.
        if (r.Contains(point.x, point.y)) seen = Over(image->color(), seen);
    }
    return seen;
}

TEST_F(Palette, WorldTileNamesReadAgainstTheirTileLockedOrNot) {
    WorldSelectionScreen* worlds = WorldSelectionScreen::Instance();
    worlds->InitScreen(std::string("Menu"));
    start.game().Step(2);
    const Color backing = Over(ImageColor("WorldSelection/Content"), Color(0, 0, 0, 1));
    Transform* strip = start.Ui("WorldSelection/Content/Strip")->transform();
    int tiles = 0;
    for (int i = 0; i < strip->childCount(); ++i) {
        Transform* tile = strip->GetChild(i);
        // The strip may hold other children; only those with a CarScreenDef are tiles.
        if (!tile->gameObject()->GetComponent<CarScreenDef>()) continue;
        ++tiles;
        Transform* name = tile->Find("Name");
        Transform* lock = tile->Find("Lock");
        ASSERT_TRUE(name && lock) << tile->gameObject()->name();
        const Color ink = name->gameObject()->GetComponent<Text>()->color();
        for (const bool locked : {false, true}) {
            // The lock is switched by hand, so every tile is measured in both states whatever the
            // saved progress says.
            lock->gameObject()->SetActive(locked);
            const Rect r = start.ScreenRect(*name->gameObject()->GetComponent<RectTransform>());
            // The middle and the ends of the line the name is written on.
            for (const float fx : {0.2f, 0.5f, 0.8f}) {
                // For a name 200 wide starting at x = 100, the points fall at 140, 200 and 260, at
                // half its height.
                const Vector2 point(r.x + r.width * fx, r.y + r.height * 0.5f);
                const Color under = TileColorAt(start, *tile, *name, backing, point);
                EXPECT_GE(Contrast(ink, under, kNormal), 4.5f)
                    << tile->gameObject()->name() << (locked ? " locked" : " open") << " at " << fx;
            }
        }
    }
    // Without the count, a strip with no tiles would pass with nothing measured.
    EXPECT_EQ(tiles, 4);
}

TEST_F(Palette, ALockedTileShowsAPadlockAndItsPriceWithACoin) {
    WorldSelectionScreen::Instance()->InitScreen(std::string("Menu"));
    start.game().Step(2);
    Transform* strip = start.Ui("WorldSelection/Content/Strip")->transform();
    for (int i = 0; i < strip->childCount(); ++i) {
        Transform* tile = strip->GetChild(i);
        if (!tile->gameObject()->GetComponent<CarScreenDef>()) continue;
        SCOPED_TRACE(tile->gameObject()->name());
        Transform* lock = tile->Find("Lock");
        ASSERT_NE(lock, nullptr);
        // A shackle over a wider body, both light on the dark badge.
        Transform* shackle = lock->Find("Padlock/Shackle");
        Transform* body = lock->Find("Padlock/Body");
        ASSERT_TRUE(shackle && body);
        const auto* shackleRect = shackle->gameObject()->GetComponent<RectTransform>();
        const auto* bodyRect = body->gameObject()->GetComponent<RectTransform>();
        // Both are children of Padlock, so their anchored positions compare directly; the larger y
        // is the higher one.
        EXPECT_GT(shackleRect->anchoredPosition().y, bodyRect->anchoredPosition().y);
        EXPECT_LT(shackleRect->sizeDelta().x, bodyRect->sizeDelta().x);
        const Color badge = lock->Find("Padlock")->gameObject()->GetComponent<Image>()->color();
        // The badge is laid over white, the lightest ground it could have, which is the hardest
        // case for a light padlock on it.
        ExpectContrast("padlock against its badge", body->gameObject()->GetComponent<Image>()->color(), Over(badge, Color(1, 1, 1, 1)), 3.0f);
        // The coin sits left of the price's number, in the coins' gold.
        Transform* coin = lock->Find("Coin");
        Transform* price = lock->Find("Price");
        ASSERT_TRUE(coin && price);
        // The gap must be more than 100 units: with the price at x = 20 the coin has to lie below
        // -80.
        EXPECT_LT(coin->gameObject()->GetComponent<RectTransform>()->anchoredPosition().x,
                  price->gameObject()->GetComponent<RectTransform>()->anchoredPosition().x - 100.0f);
        EXPECT_EQ(coin->gameObject()->GetComponent<Image>()->color(), price->gameObject()->GetComponent<Text>()->color());
    }
}

}  // namespace
}  // namespace brakmoor
