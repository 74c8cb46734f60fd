// Components declared only in headers register here, so data can name them.

#include "game/track/opponents/enemy_simple_controller.h"
