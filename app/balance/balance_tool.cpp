/*
 * Prints balance tables as CSV, and whole numbers in the game's short form, using the game's own
 * functions so that the output cannot drift from play. Run picks the command: the two tables need
 * only a checked range of rows, while number first loads the start-up scene for the bounds its
 * formatting depends on. The helpers return a bare reason, which Run turns into the final error
 * line. Results are appended to out, and arguments are checked before anything is added to it.
 */
#include "app/balance/balance_tool.h"

#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/core/scene_manager.h"
#include "engine/data/prefab_library.h"
#include "engine/core/big_int.h"
#include "game/core/game_play_manager.h"
#include "game/core/settings/global_class.h"
#include "game/progress/number_handler.h"
#include "game/progress/upgrade_cost.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <optional>

#ifndef BRAKMOOR_ASSET_ROOT
// Used when the build defines no folder; being relative, it depends on the folder the tool is
// started from.
#define BRAKMOOR_ASSET_ROOT "data"
#endif

namespace brakmoor {
namespace {

// The last row of each table, used both as the default end and as the highest row that may be
// asked for.
constexpr int32_t kLastBalancedLevel = 50;
constexpr int32_t kLastBalancedUpgrade = 83;

// Both ends are included, so from 3 to 3 is one row.
struct Range {
    int32_t from;
    int32_t to;
};

// Accepts a whole number and nothing after it: "12a" and an empty text give nothing. A negative
// such as "-3" does parse, and is left to the range check, which can give a better reason.
std::optional<int32_t> ParseLevel(const std::string& text) {
    int32_t value = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (failure != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// "--from A" and "--to B" after the command; false with the reason in `error`.
bool ParseRange(const std::vector<std::string>& args, Range& range, std::string& error) {
    // Has to be read before the loop, since --to overwrites range.to.
    const int32_t last = range.to;  // the default end is the last balanced row
    // args[0] is the command, and the options follow in pairs: for "levels --from 5 --to 9" i is 1
    // and then 3. A repeated option keeps its last value.
    for (size_t i = 1; i < args.size(); i += 2) {
        const std::string& option = args[i];
        if (option != "--from" && option != "--to") {
            error = fmt::format("unknown option \"{}\" (expected --from or --to)", option);
            return false;
        }
        if (i + 1 >= args.size()) {
            error = fmt::format("{} needs a level", option);
            return false;
        }
        const std::optional<int32_t> level = ParseLevel(args[i + 1]);
        if (!level) {
            error = fmt::format("{} \"{}\" is not a whole number", option, args[i + 1]);
            return false;
        }
        (option == "--from" ? range.from : range.to) = *level;
    }
    // Only the lower end needs this test. With "--to 0" and the default start, the last check
    // refuses the range, because 1 is above 0.
    if (range.from < 1) {
        error = fmt::format("levels start at 1, not {}", range.from);
        return false;
    }
    // Past the balanced rows every value sits at the 64-bit limit; a huge range only grows.
    if (const int32_t outside = std::max(range.from, range.to); outside > last) {
        // The larger end is the one reported, so for levels "--from 60 --to 3" is told that 60 is
        // past 50, before the order of the two is looked at.
        error = fmt::format("{} run from 1 to {}; {} is past the last balanced one", args.front(), last, outside);
        return false;
    }
    if (range.from > range.to) {
        error = fmt::format("--from {} is above --to {}", range.from, range.to);
        return false;
    }
    return true;
}

// The header and the format arguments are matched by position alone, so a new column has to go
// into the same place in both.
void PrintLevels(const Range& range, std::string& out) {
    out += "level,prop_hp,small_hp,small_dmg,medium_hp,medium_dmg,boss_hp,boss_dmg,tnt_dmg,heli_dmg,reward\n";
    auto sink = std::back_inserter(out);
    // The counter is wider than the range's ends, so stepping past the last row cannot overflow,
    // whatever that row is.
    for (int64_t level = range.from; level <= range.to; ++level) {
        const auto L = static_cast<int32_t>(level);
        const GamePlayManager::LevelValues v = GamePlayManager::LevelValuesFor(L);
        fmt::format_to(sink, "{},{},{},{},{},{},{},{},{},{},{}\n", L, v.propObsHealth, v.smallEnemyHealth,
                       v.smallEnemyDamage, v.mediumEnemyHealth, v.mediumEnemyDamage, v.bossEnemyHealth,
                       v.bossEnemyDamage, GamePlayManager::ValueForLevel(GlobalClass::tntBaseDmg, L),
                       GamePlayManager::ValueForLevel(GamePlayManager::kHeliGunBaseDmg, L), GamePlayManager::LevelWinCoins(L));
    }
}

// As with the levels, columns follow the header by position. The digit in a price or coin column
// is the first argument of its call: price3 comes from GetUpgradeValue(3, n) and coin10 from
// GoldValueAtUpgrade(10, n).
void PrintUpgrades(const Range& range, std::string& out) {
    out += "level,max_hp,gun_dmg,sword_dmg,price1,price2,price3,price4,price5,coin1,coin5,coin10\n";
    auto sink = std::back_inserter(out);
    for (int64_t level = range.from; level <= range.to; ++level) {
        const auto n = static_cast<int32_t>(level);
        fmt::format_to(sink, "{},{},{},{},{},{},{},{},{},{},{},{}\n", n,
                       GamePlayManager::ValueForUpgradeLevel(GlobalClass::baseHealth, n),
                       GamePlayManager::ValueForUpgradeLevel(GlobalClass::baseGunDmg, n),
                       GamePlayManager::ValueForUpgradeLevel(GlobalClass::baseSwdDmg, n),
                       UpgradeCost::GetUpgradeValue(1, n), UpgradeCost::GetUpgradeValue(2, n),
                       UpgradeCost::GetUpgradeValue(3, n), UpgradeCost::GetUpgradeValue(4, n),
                       UpgradeCost::GetUpgradeValue(5, n), GamePlayManager::GoldValueAtUpgrade(1, n),
                       GamePlayManager::GoldValueAtUpgrade(5, n), GamePlayManager::GoldValueAtUpgrade(10, n));
    }
}

// A variable that is set but empty counts as not set, so the built-in folder is used.
std::string AssetRoot() {
    if (const char* root = std::getenv("BRAKMOOR_ASSETS"); root && *root) return root;
    return BRAKMOOR_ASSET_ROOT;
}

// The bounds of the highest bands, as the start-up scene's NumberHandler gives them.
bool LoadNumberBounds(std::string& error) {
    const std::string root = AssetRoot();
    // The engine lasts only until this function returns, while the numbers are formatted
    // afterwards. What LoadBounds reads must therefore stay available without the scene.
    Engine engine(EngineOptions{.assetRoot = root});
    std::string layerError;
    if (!Layers::Instance().Load(root, layerError)) {
        error = layerError;
        return false;
    }
    SceneManager& scenes = engine.scenes();
    // Scene 0 is the start-up scene, looked up by index so that its name is not fixed here.
    const std::string file = "scenes/" + scenes.SceneName(0) + ".json";
    std::vector<GameObject*> roots;
    std::vector<std::string> errors;
    if (!scenes.prefabs().LoadScene(file, roots, errors)) {
        error = errors.empty() ? "cannot load " + root + "/" + file : errors.front();
        return false;
    }
    for (GameObject* object : roots) {
        // The search covers each root with its children and ends at the first handler found; any
        // later one is not read.
        if (const NumberHandler* handler = object->GetComponentInChildren<NumberHandler>(true)) {
            handler->LoadBounds();
            return true;
        }
    }
    error = "no NumberHandler in " + file;
    return false;
}

// Parses every value before loading the scene, so a typing error is reported without that cost,
// and "number 5 x" prints nothing rather than half a result.
int PrintNumbers(const std::vector<std::string>& args, std::string& out, std::string& error) {
    if (args.size() < 2) {
        error = "number needs at least one VALUE";
        return 1;
    }
    std::vector<BigInt> values;
    for (size_t i = 1; i < args.size(); ++i) {
        std::string why;
        std::optional<BigInt> value = BigInt::Parse(args[i], &why);
        if (!value) {
            // Keeps the error line readable when a very long value is wrong: 100 characters are
            // shown as the first 40 and three dots.
            constexpr size_t kShown = 40;
            const std::string shown = args[i].size() > kShown ? args[i].substr(0, kShown) + "..." : args[i];
            error = fmt::format("\"{}\" is not a whole number ({})", shown, why);
            return 1;
        }
        values.push_back(*std::move(value));
    }
    if (!LoadNumberBounds(error)) return 1;
    for (const BigInt& value : values) {
        out += NumberHandler::GetString(value);
        out += '\n';
    }
    return 0;
}

}  // namespace

// The row limits in this text are written out by hand and have to follow the two constants at the
// top.
std::string BalanceTool::Usage() {
    return "usage: brakmoor-balance levels [--from A] [--to B]     level values and rewards (1 to 50)\n"
           "       brakmoor-balance upgrades [--from A] [--to B]   player values, prices, coins (1 to 83)\n"
           "       brakmoor-balance number VALUE...                 short text of whole numbers\n";
}

int BalanceTool::Run(const std::vector<std::string>& args, std::string& out, std::string& error) {
    // Sets the error and yields the exit status in one step, so each failure can be a single
    // return.
    auto fail = [&error](std::string message) {
        error = "brakmoor-balance: " + std::move(message) + "\n";
        return 1;
    };
    if (args.empty()) return fail("expected levels, upgrades or number (see --help)");
    const std::string& command = args.front();
    if (command == "--help" || command == "-h") {
        out += Usage();
        return 0;
    }
    std::string problem;
    if (command == "levels" || command == "upgrades") {
        const bool levels = command == "levels";
        // Starts as the whole table, so a command without options prints every balanced row.
        Range range{1, levels ? kLastBalancedLevel : kLastBalancedUpgrade};
        if (!ParseRange(args, range, problem)) return fail(problem);
        levels ? PrintLevels(range, out) : PrintUpgrades(range, out);
        return 0;
    }
    if (command == "number") {
        if (PrintNumbers(args, out, problem) != 0) return fail(problem);
        return 0;
    }
    return fail(fmt::format("unknown command \"{}\" (expected levels, upgrades or number)", command));
}

}  // namespace brakmoor
