/*
 * Hashes the given name once and compares it with both stored hashes, without comparing strings.
 */
#include "engine/anim/animator_state_info.h"

#include "engine/anim/animator_controller.h"

namespace brakmoor {

bool AnimatorStateInfo::IsName(std::string_view name) const {
    const int hash = AnimatorStringToHash(name);
    return hash == shortNameHash || hash == fullPathHash;
}

}  // namespace brakmoor
