// Components declared only in headers register here, so data can name them even when no
// other source includes their header.

#include "game/track/boss_pool.h"
#include "game/track/bullet_blocker.h"
#include "game/track/coin_group_pool.h"
#include "game/track/coin_pool.h"
#include "game/track/coin_pos.h"
#include "game/track/obstacle_pool.h"
#include "game/track/obstacle_pos.h"
#include "game/track/platform_pool.h"
