#include "game/services/ga_hyper_bid_integration.h"
