/*
 * Folds the state of a frame into one 64-bit hash, so two runs can be compared by a single number.
 * StateChecksum feeds in the random source, the balance and the level, then walks the world's
 * objects and lets AddObject mix in those that are active. The result depends on the order of the
 * words, so adding, dropping or reordering one makes new checksums incomparable with recorded
 * ones.
 */
#include "game/replay/state_checksum.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "game/player/player.h"
#include "game/progress/local_data_manager.h"
#include "game/track/opponents/enemy_boss.h"
#include "game/track/opponents/obstacle.h"

#include <bit>
#include <cstring>

namespace brakmoor {
namespace {

class Hash {
public:
    void Word(uint64_t word) {
        for (int i = 0; i < 8; ++i) {
            // The FNV-1a step: xor first, then multiply. Bytes are taken low end first by
            // shifting, so the machine's byte order does not matter.
            value_ = (value_ ^ (word & 0xff)) * 0x100000001b3ull;
            word >>= 8;
        }
    }
    // Hashes the exact bits with no tolerance, so even 0.0 and -0.0 count as different.
    void Number(float number) { Word(std::bit_cast<uint32_t>(number)); }
    void Vector(const Vector3& v) {
        Number(v.x);
        Number(v.y);
        Number(v.z);
    }
    uint64_t value() const { return value_; }

private:
    uint64_t value_ = 0xcbf29ce484222325ull;
};

void AddObject(Hash& hash, const GameObject& object) {
    const Transform* transform = object.transform();
    hash.Vector(transform->position());
    const Quaternion rotation = transform->rotation();
    hash.Number(rotation.x);
    hash.Number(rotation.y);
    hash.Number(rotation.z);
    hash.Number(rotation.w);
    if (const Rigidbody* body = object.GetComponent<Rigidbody>()) {
        hash.Vector(body->velocity());
        hash.Vector(body->angularVelocity());
    }
    if (const Player* soldier = object.GetComponent<Player>()) hash.Word(static_cast<uint64_t>(soldier->hitPoints));
    if (const Obstacle* obstacle = object.GetComponent<Obstacle>()) {
        hash.Word(static_cast<uint64_t>(obstacle->hitPoints));
    }
    if (const EnemyBoss* boss = object.GetComponent<EnemyBoss>()) hash.Word(static_cast<uint64_t>(boss->hitPoints));
}

}  // namespace

uint64_t StateChecksum() {
    Hash hash;
    for (const uint64_t word : Random::State()) hash.Word(word);
    hash.Word(static_cast<uint64_t>(LocalDataManager::PlayerCredit()));
    hash.Word(static_cast<uint64_t>(LocalDataManager::PlayerLevel()));
    Engine* engine = Engine::TryInstance();
    // Without an engine the sum covers just the words above.
    if (!engine) return hash.value();
    // Creation order is the same in a replay, so the walk is too.
    for (const auto& object : engine->world().objects()) {
        // Inactive objects add nothing, so switching one on or off changes the input even if
        // nothing moved.
        if (object && object->activeInHierarchy()) AddObject(hash, *object);
    }
    return hash.value();
}

}  // namespace brakmoor
