#pragma once
// UI components keep their data fields private behind accessors (setters mark what
// they change); this registers such a field under its data name:
//   BRAKMOOR_COMPONENT(Image, UI_FIELD(fillAmount, fillAmount_), ...);

#include "engine/core/reflect.h"

#define UI_FIELD(key, member) brakmoorBuilder.template Field<&BrakmoorSelf::member>(#key)
