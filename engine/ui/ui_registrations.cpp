// The components this folder declares only in a header register here, so scene data can
// name them even when no source includes their header. A component with a source of
// its own registers there instead (tests/app/registration checks both).

#include "engine/ui/canvas_group.h"
