#pragma once
// Starts the social-network service when created and reports the app's activation to
// it; a failed start is logged and the game goes on without it.

#include "engine/core/reflect.h"

#include <string_view>

namespace brakmoor {

class FacebookManager : public Component {
    BRAKMOOR_REFLECT(FacebookManager)
public:
    static constexpr std::string_view kInitFailed = "Failed to Initialize the Facebook SDK";

    void Awake() override;

    static FacebookManager* instance();

    // Initialisation has ended, successfully or not.
    static void InitCallback();
    // The service covers or uncovers the game: the game neither pauses nor mutes.
    static void OnHideUnity(bool isGameShown);

private:
    static Ref<FacebookManager> _instance;
};

BRAKMOOR_COMPONENT(FacebookManager);

}  // namespace brakmoor
