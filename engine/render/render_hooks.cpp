/*
 * Holds the process-wide hook table, constructed on the first call.
 */
#include "engine/render/render_hooks.h"

namespace brakmoor {

RenderHooks& RenderHooks::Instance() {
    static RenderHooks hooks;
    return hooks;
}

}  // namespace brakmoor
