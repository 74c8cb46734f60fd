// Every count a component takes from data has a range, marked where the field is
// registered: one table over the whole registry finds each count, and a scene that sets
// it just inside its range loads while one just outside is refused at its line. A count
// of copies of a prefab (a pool's fill) also counts those copies against the objects a
// file may expand to.
#include "engine/core/type_registry.h"
#include "engine/data/prefab_library.h"
#include "tests/support/game_harness.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace brakmoor {
namespace {

struct CountField {
    const TypeInfo* type;
    const FieldInfo* field;
};

std::vector<CountField> AllCounts() {
    std::vector<CountField> counts;
    std::set<const FieldInfo*> seen;  // a count inherited from a base is checked once
    for (const TypeInfo* type : TypeRegistry::Global().All()) {
        if (!type->canCreate()) continue;
        for (const FieldInfo* field : type->fields()) {
            if (field->counted() && seen.insert(field).second) counts.push_back({type, field});
        }
    }
    return counts;
}

std::vector<std::string> LoadWith(const CountField& count, int64_t value) {
    const std::string scene = "{\"objects\": [{\"name\": \"Counted\", \"components\": [\n{\"type\": \"" +
                              count.type->name() + "\", \"" + count.field->name + "\": " + std::to_string(value) +
                              "}]}]}";
    PrefabLibrary library(BRAKMOOR_TEST_ASSETS);
    std::vector<std::string> errors;
    library.CheckText("scenes/counted.json", scene, errors);
    return errors;
}

bool RefusesTheCount(const std::vector<std::string>& errors) {
    return std::any_of(errors.begin(), errors.end(),
                       [](const std::string& line) { return line.find("is outside its range") != std::string::npos; });
}

TEST(CountRanges, TheCountsTheGameMakesThingsFromAreAllMarked) {
    GameHarness game;
    std::set<std::string> names;
    for (const TypeInfo* type : TypeRegistry::Global().All()) {
        for (const FieldInfo* field : type->fields()) {
            if (field->counted()) names.insert(type->name() + "." + field->name);
        }
    }
    for (const char* expected : {"Pool._initialCount", "PlatformSpawner.startPlatformCount", "CoinPos.maxCoins",
                                 "PropsPlacer.featherPropCount", "SteeringContext.resolution",
                                 "SteeringContext.objectiveCount", "ParticleSystem.maxParticles"}) {
        EXPECT_TRUE(names.contains(expected)) << expected << " has no range";
    }
}

TEST(CountRanges, EachCountIsTakenAtItsEndsAndRefusedPastThem) {
    GameHarness game;
    const std::vector<CountField> counts = AllCounts();
    ASSERT_FALSE(counts.empty());
    for (const CountField& count : counts) {
        SCOPED_TRACE(count.type->name() + "." + count.field->name);
        EXPECT_FALSE(RefusesTheCount(LoadWith(count, count.field->minCount)));
        EXPECT_FALSE(RefusesTheCount(LoadWith(count, count.field->maxCount)));
        for (const int64_t outside : {count.field->minCount - 1, count.field->maxCount + 1, int64_t{2147483647},
                                      int64_t{-2147483647}}) {
            if (outside >= count.field->minCount && outside <= count.field->maxCount) continue;
            const std::vector<std::string> errors = LoadWith(count, outside);
            ASSERT_TRUE(RefusesTheCount(errors)) << outside << ": " << ::testing::PrintToString(errors);
            const std::string where = "scenes/counted.json:2: " + count.type->name() + "." + count.field->name +
                                      ": the count " + std::to_string(outside) + " is outside its range";
            EXPECT_TRUE(std::any_of(errors.begin(), errors.end(),
                                    [&](const std::string& line) { return line.starts_with(where); }))
                << ::testing::PrintToString(errors);
        }
    }
}

// A prefab of `objects` objects: a root and its children.
std::string BlockPrefab(std::size_t objects) {
    std::string text = "{\"name\": \"Block\", \"children\": [";
    for (std::size_t child = 1; child < objects; ++child) text += child == 1 ? "{}" : ", {}";
    return text + "]}";
}

std::string Copier(const CountField& copies, int64_t count) {
    return "{\"type\": \"" + copies.type->name() + "\", \"" + copies.field->copiedField + "\": \"prefab:block\", \"" +
           copies.field->name + "\": " + std::to_string(count) + "}";
}

struct CopiesCase {
    const char* name;
    int64_t count;        // copies, from the field's top end down
    int placements;       // of a prefab holding the copier; 0: the copier sits in the scene
    bool refused;
};

class CopiesAgainstTheCap : public testing::TestWithParam<CopiesCase> {};

// Blocks of just over the cap / the count's top end: the top count passes the cap, one less
// stays within it, and two placements of a prefab whose copies fit once pass it too.
TEST_P(CopiesAgainstTheCap, CountAgainstTheObjectsAFileMayExpandTo) {
    GameHarness game;
    std::vector<CountField> copiers = AllCounts();
    std::erase_if(copiers, [](const CountField& count) { return !count.field->copies(); });
    ASSERT_FALSE(copiers.empty()) << "the pools' fill makes copies";
    for (const CountField& copies : copiers) {
        SCOPED_TRACE(copies.type->name() + "." + copies.field->name);
        const CopiesCase& param = GetParam();
        const int64_t top = copies.field->maxCount;
        const std::size_t block = PrefabLibrary::kMaxObjects / static_cast<std::size_t>(top) + 1;
        TempData data;
        data.Write("prefabs/block.json", BlockPrefab(block));
        const int64_t count = top + param.count;
        std::string objects;
        if (param.placements == 0) {
            objects = "{\"name\": \"Copier\", \"components\": [\n" + Copier(copies, count) + "]}";
        } else {
            data.Write("prefabs/holder.json", "{\"name\": \"Holder\", \"components\": [\n" + Copier(copies, count) + "]}");
            for (int placement = 0; placement < param.placements; ++placement) {
                objects += std::string(placement ? ",\n" : "\n") + "{\"prefab\": \"holder\"}";
            }
        }
        PrefabLibrary library(data.root());
        std::vector<std::string> errors;
        library.CheckText("scenes/copies.json", "{\"objects\": [" + objects + "]}", errors);
        if (!param.refused) {
            EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
            continue;
        }
        ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
        const std::string expected =
            param.placements == 0
                ? "scenes/copies.json:2: " + copies.type->name() + "." + copies.field->name + ": with " +
                      std::to_string(count) + " copies of " + std::to_string(block) +
                      " objects the file expands to more than 100000 objects"
                : "scenes/copies.json:3: expands to more than 100000 objects through the prefabs holder";
        EXPECT_EQ(errors[0], expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Pools, CopiesAgainstTheCap,
                         testing::Values(CopiesCase{"TopCountPassesTheCap", 0, 0, true},
                                         CopiesCase{"OneLessStaysWithin", -1, 0, false},
                                         CopiesCase{"OnePlacementOfAPrefabWithin", -1, 1, false},
                                         CopiesCase{"TwoPlacementsPassTheCap", -1, 2, true}),
                         [](const testing::TestParamInfo<CopiesCase>& value) { return std::string(value.param.name); });

}  // namespace
}  // namespace brakmoor
