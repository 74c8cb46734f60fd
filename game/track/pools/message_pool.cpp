/*
 * Orders activation around the messages: an instance is switched on before the create message and
 * off only after the release message.
 */
#include "game/track/pools/message_pool.h"

namespace brakmoor {

void MessagePool::HandOut(GameObject& instance) {
    if (_parentInstances) ParentToPool(instance);
    instance.SetActive(true);
    instance.BroadcastMessage("OnPoolCreate", this);
}

void MessagePool::HandBack(GameObject& instance) {
    instance.BroadcastMessage("OnPoolRelease", this);
    instance.SetActive(false);
}

}  // namespace brakmoor
