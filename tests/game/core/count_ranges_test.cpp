// Every count a component takes from data has a range, marked where the field is
// registered: one table over the whole registry finds each count, and a scene that sets
// it just inside its range loads while one just outside is refused at its line.
#include "engine/core/type_registry.h"
#include "engine/data/prefab_library.h"
#include "tests/support/game_harness.h"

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

}  // namespace
}  // namespace brakmoor
