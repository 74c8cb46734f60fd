/*
 * Writes a fixed grid of quads into a draw list, four vertices and six indices each, then the
 * commands that slice the index buffer. The first 50 quads are translucent, the rest opaque.
 */
#pragma once
// Screen-space UI content for the frame benchmarks: 50 element quads in 10 commands and
// 20 label quads in 20 commands, textured from a small atlas.

#include "bench/support/bench_scene.h"
#include "engine/render/texture.h"
#include "engine/render/ui_draw_list.h"

#include <memory>

namespace brakmoor::bench {

inline void FillUiQuads(UiDrawList& list, const Texture* atlas) {
    list.Clear();
    list.space = UiDrawList::Space::Screen;
    list.screenWidth = kWidth;
    list.screenHeight = kHeight;
    // Ten quads a row: quad 53 lies at x = 20 + 150 = 170, y = 40 + 600 = 640. The commands below
    // reach quad 69, so kUiQuads must be at least 70.
    for (int i = 0; i < kUiQuads; ++i) {
        const float x = 20.0f + static_cast<float>(i % 10) * 50.0f;
        const float y = 40.0f + static_cast<float>(i / 10) * 120.0f;
        const float w = i < 50 ? 44.0f : 30.0f, h = i < 50 ? 30.0f : 16.0f;
        const auto base = static_cast<uint32_t>(list.vertices.size());
        const uint8_t a = i < 50 ? 200 : 255;
        list.vertices.push_back({x, y, 0, 0, 255, 255, 255, a});
        list.vertices.push_back({x + w, y, 1, 0, 255, 255, 255, a});
        list.vertices.push_back({x + w, y + h, 1, 1, 255, 255, 255, a});
        list.vertices.push_back({x, y + h, 0, 1, 255, 255, 255, a});
        list.indices.insert(list.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    for (int c = 0; c < 10; ++c) {
        UiDrawCommand command;
        // Five quads share a command, so command 3 starts at index 90.
        command.firstIndex = static_cast<uint32_t>(c * 5 * 6);
        command.indexCount = 5 * 6;
        list.commands.push_back(command);
    }
    for (int c = 0; c < 20; ++c) {
        UiDrawCommand command;
        command.texture = atlas;
        // Labels follow the 50 elements: label 4 is quad 54, at index 324.
        command.firstIndex = static_cast<uint32_t>((50 + c) * 6);
        command.indexCount = 6;
        list.commands.push_back(command);
    }
}

}  // namespace brakmoor::bench
