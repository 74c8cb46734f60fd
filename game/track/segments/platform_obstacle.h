/*
 * Holds the small and big enemy pools of a segment kind and teaches the data loader to read and
 * copy them. Load accepts an object with the two known keys, passes each list on to the loader for
 * pool references and reports other keys with their line. Copy hands both lists to the same traits
 * with the clone context.
 */
#pragma once
// The enemy pools of one segment kind (a segment's `platformType` indexes them). In data:
//   { "smallEnemyPoolArray": ["@Pools/SoldierSmall"], "bigEnemyPoolArray": ["@Pools/SoldierBig"] }

#include "engine/data/field_traits.h"
#include "game/track/pools/obstacle_pool.h"

#include <vector>

namespace brakmoor {

struct PlatformObstacle {
    std::vector<Ref<ObstaclePool>> smallEnemyPoolArray;
    std::vector<Ref<ObstaclePool>> bigEnemyPoolArray;
};

template <>
struct FieldTraits<PlatformObstacle> {
    using Pools = std::vector<Ref<ObstaclePool>>;
    static bool Load(const JsonValue& value, PlatformObstacle& out, LoadContext& context) {
        // Emptied first, so a key left out of the data gives an empty list.
        out = {};
        if (!field_detail::ExpectKind(value, JsonValue::Kind::Object, context)) return false;
        bool ok = true;
        for (const auto& [key, member] : value.members()) {
            if (key == "smallEnemyPoolArray") {
                // The list is loaded before ok is tested, so an earlier error does not stop later
                // members from being read and reported.
                ok = FieldTraits<Pools>::Load(member, out.smallEnemyPoolArray, context) && ok;
            } else if (key == "bigEnemyPoolArray") {
                ok = FieldTraits<Pools>::Load(member, out.bigEnemyPoolArray, context) && ok;
            } else {
                context.Error(member.line(), "unknown key \"" + key +
                                                 "\" (a PlatformObstacle has smallEnemyPoolArray and bigEnemyPoolArray)");
                ok = false;
            }
        }
        return ok;
    }
    static void Copy(const PlatformObstacle& from, PlatformObstacle& to, const CloneContext& context) {
        FieldTraits<Pools>::Copy(from.smallEnemyPoolArray, to.smallEnemyPoolArray, context);
        FieldTraits<Pools>::Copy(from.bigEnemyPoolArray, to.bigEnemyPoolArray, context);
    }
};

}  // namespace brakmoor
