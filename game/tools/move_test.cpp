/*
 * MoveTest steps towards its target each frame, and PoolTest refreshes what pointerHeld reports.
 */
#include "game/tools/move_test.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"

namespace brakmoor {

void MoveTest::Update() {
    if (!target) return;
    // Taken before the step, so the log shows the way from the old position.
    const Vector3 direction = Math::Normalized(target->position() - transform()->position());
    // MoveTowards stops at the target, so a long frame cannot overshoot it.
    transform()->SetPosition(Math::MoveTowards(transform()->position(), target->position(), Time::deltaTime()));
    Log::Info("MoveTest direction {} {} {}", direction.x, direction.y, direction.z);
}

void PoolTest::Start() { thisPool = GameObjectPool::GetPool(kPoolName); }

void PoolTest::Update() { held = Input::GetMouseButton(0); }

}  // namespace brakmoor
