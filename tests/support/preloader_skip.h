#pragma once
// For tests that start the game or load a world by hand: the preloader's hand-over at
// the end of its 1.5 s would start it again over the test's objects.

namespace brakmoor {

// Takes the start-up scene's preloader out before its wait ends; nothing when there is none.
void SkipPreloader();

}  // namespace brakmoor
