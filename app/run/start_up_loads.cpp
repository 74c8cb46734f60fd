/*
 * Starts the driver preload and holds optional libraries back in displayed runs; the joinable
 * check lets Finish run twice.
 */
#include "app/run/start_up_loads.h"

#include "engine/core/optional_library.h"
#include "engine/render/display.h"

namespace brakmoor {

StartUpLoads::StartUpLoads(bool displayed) {
    if (!displayed) return;
    driver_ = Display::PreloadDriver();
    OptionalLibrary::HoldLoads();
}

void StartUpLoads::Finish() {
    OptionalLibrary::FinishLoads();
    if (driver_.joinable()) driver_.join();
}

}  // namespace brakmoor
