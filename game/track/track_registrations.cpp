// Components declared only in headers register here, so data can name them even when no
// other source includes their header.

#include "game/track/pools/boss_pool.h"
#include "game/track/segments/bullet_blocker.h"
#include "game/track/pools/coin_group_pool.h"
#include "game/track/pools/coin_pool.h"
#include "game/track/coins/coin_pos.h"
#include "game/track/pools/obstacle_pool.h"
#include "game/track/segments/obstacle_pos.h"
#include "game/track/pools/platform_pool.h"
