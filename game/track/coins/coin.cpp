/*
 * Carries a coin from launch to collection. Spawn throws it out at scale zero, Update grows it,
 * and FixedUpdate flies it to its target, reports its value and finishes through OnRelease.
 * PullGold may come while the coin is still growing; the flight then waits until isSpawning
 * clears. A coin without a cached body gets no impulse and is hidden on release rather than handed
 * to a pool.
 */
#include "game/track/coins/coin.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "game/core/flow_calls.h"
#include "game/track/current_player.h"
#include "game/track/segments/platform.h"
#include "game/track/pools/platform_pool.h"
#include "game/track/pools/coin_pool.h"
#include "game/ui/coin_flight.h"

#include <array>

namespace brakmoor {

void Coin::Awake() { thisTrans = transform(); }

void Coin::OnPoolCreate(CoinPool* _pool) {
    thisPool = _pool;
    thisTrans = transform();
    thisBody = GetComponent<Rigidbody>();
}

Vector3 Coin::LaunchImpulse(int index) {
    static constexpr std::array<Vector3, 5> kFan = {
        Vector3(-2, 2, 0), Vector3(0, 2, -2), Vector3(2, 2, 0), Vector3(0, 2, 2), Vector3(1, 2, 0)};
    // The fan covers indices 0 to 4; later coins go straight up, so in a drop of ten, coins 5 to 9
    // share {0, 2, 0}.
    if (index >= 0 && index < static_cast<int>(kFan.size())) return kFan[static_cast<size_t>(index)];
    return {0, 2, 0};
}

void Coin::Spawn(Platform* _platform, int index) {
    thisPlatform = _platform;
    isSpawning = true;
    isPulling = false;
    target = nullptr;
    scaleVec = Vector3(0.0f);
    transform()->SetLocalScale(scaleVec);
    if (Rigidbody* body = thisBody.Get()) {
        body->SetIsKinematic(false);
        body->AddForce(LaunchImpulse(index), ForceMode::Impulse);
    }
}

void Coin::Update() {
    if (!isSpawning) return;
    scaleVec += Vector3(kGrowPerFrame);
    if (scaleVec.x >= 1.0f) {
        scaleVec = Vector3(1.0f);
        isSpawning = false;
        // Checked once, on the frame growth ends: a player who comes within range later does not
        // start the flight from here.
        const Player* player = CurrentPlayer();
        if (player && Math::Distance(transform()->position(), player->transform()->position()) < kSelfPullDistance) {
            PullGold(player->transform());
        }
    }
    transform()->SetLocalScale(scaleVec);
}

void Coin::PullGold(Transform* _target) {
    if (isPulling || !_target) return;
    target = _target;
    isPulling = true;
    // Kinematic, so that forces such as gravity do not fight the positions FixedUpdate sets.
    if (Rigidbody* body = thisBody.Get()) body->SetIsKinematic(true);
}

void Coin::FixedUpdate() {
    if (!isPulling || isSpawning) return;
    const Transform* goal = target.Get();
    if (!goal) {
        isPulling = false;  // its target left play; lie where it is
        return;
    }
    Transform& self = *transform();
    const Vector3 offset = goal->position() - self.position();
    // Squared distance from before this step's move; the 0.1 it is compared with means about 0.32
    // units.
    const float s = glm::dot(offset, offset);
    self.SetPosition(Math::MoveTowards(self.position(), goal->position(), kFlySpeed * Time::fixedDeltaTime()));
    if (s >= kCollectSqrDistance) return;
    flow::OnGoldCollect(goldValue);
    if (CoinFlight* flight = CoinFlight::Instance()) flight->Fly(self.position());
    OnRelease();
}

bool Coin::isOut() const { return gameObject()->activeSelf(); }

// The flags clear before the early return, so a coin that is already hidden drops its pending
// flight too.
void Coin::OnRelease() {
    isSpawning = false;
    isPulling = false;
    if (!gameObject()->activeSelf()) return;  // already out of play: counted and returned once
    Rigidbody* body = thisBody.Get();
    if (!body) {
        gameObject()->SetActive(false);
        return;
    }
    body->SetIsKinematic(true);
    if (CoinPool* pool = thisPool.Get()) {
        pool->ReleaseInstance(this);
    } else {
        gameObject()->SetActive(false);
    }
}

}  // namespace brakmoor
