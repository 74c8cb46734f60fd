#pragma once
// Showing, hiding and labelling through references that scene data may leave empty.

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

#include <string_view>

namespace brakmoor {

inline void SetShown(const Ref<GameObject>& object, bool shown) {
    if (GameObject* live = object.Get()) live->SetActive(shown);
}

inline void SetLabel(const Ref<Text>& label, std::string_view text) {
    if (Text* live = label.Get()) live->SetText(text);
}

}  // namespace brakmoor
