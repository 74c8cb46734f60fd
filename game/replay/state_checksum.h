#pragma once
// One number for where the game stands after a frame, so a replay finds the first frame
// at which it left the recorded run: the random source, the world transform and the
// velocities of every live object, every hit point (the soldier's, the obstacles', the
// bosses'), the balance and the level. Reads only; allocates nothing.

#include <cstdint>

namespace brakmoor {

uint64_t StateChecksum();

}  // namespace brakmoor
