/*
 * Packs a colour into four bytes in r, g, b, a order, clamped and rounded: 0.5 becomes 128.
 */
#include "engine/render/billboard_buffer.h"

namespace brakmoor {

void BillboardBuffer::Pack(const Color& color, uint8_t out[4]) {
    const float channels[4] = {color.r, color.g, color.b, color.a};
    for (int i = 0; i < 4; ++i) {
        const float clamped = channels[i] < 0 ? 0 : (channels[i] > 1 ? 1 : channels[i]);
        out[i] = static_cast<uint8_t>(clamped * 255.0f + 0.5f);
    }
}

}  // namespace brakmoor
