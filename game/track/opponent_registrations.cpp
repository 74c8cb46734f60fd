// Components declared only in headers register here, so data can name them.

#include "game/track/enemy_simple_controller.h"
