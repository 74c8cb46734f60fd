#pragma once
// A white rounded-rectangle picture for nine-slice drawing: corners of the given radius
// in pixels (antialiased), two flat pixels between them; borders are the radius.

#include <memory>

namespace brakmoor {

class Texture;

std::shared_ptr<Texture> MakeRoundedRectTexture(int radius);

}  // namespace brakmoor
