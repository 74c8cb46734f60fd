// UI costs: text relayout next to plain measuring, and a 50-element canvas laid out and
// turned into draw lists next to a bare loop transforming the same vertices.

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/platform/app.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/font.h"
#include "engine/ui/image.h"
#include "engine/ui/number_format.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_system.h"

#include <benchmark/benchmark.h>

#include <string>

namespace brakmoor {
namespace {

constexpr int kElements = 50;

RectTransform* Element(Transform* parent, Vector2 position, Vector2 size) {
    GameObject* object = GameObject::Create("Element", parent);
    auto* rect = object->AddComponent<RectTransform>();
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return rect;
}

Canvas* MakeCanvas() {
    App::Global().SetScreenSize(540, 960);
    GameObject* root = GameObject::Create("Canvas");
    root->AddComponent<RectTransform>();
    auto* canvas = root->AddComponent<Canvas>();
    root->AddComponent<CanvasScaler>();
    return canvas;
}

// The floor of text layout: summing the advances of the same label.
void BM_TextMeasure(benchmark::State& state) {
    std::string error;
    auto font = Font::Load(Font::kRegularPath, error);
    const std::string label = "LEVEL : 12   12,345 M";
    for (auto _ : state) benchmark::DoNotOptimize(TextLayout::MeasureWidth(*font, label, 40));
}
BENCHMARK(BM_TextMeasure);

// A label whose number changes every frame: line breaking, alignment and glyph quads.
void BM_TextRelayout(benchmark::State& state) {
    Engine engine;
    Canvas* canvas = MakeCanvas();
    Text* text = Element(canvas->transform(), {0, 0}, {400, 80})->gameObject()->AddComponent<Text>();
    text->SetFontSize(40);
    text->SetAlignment(TextAnchor::MiddleCenter);
    text->SetResizeTextForBestFit(state.range(0) != 0);
    const Rect rect(-200, -40, 400, 80);
    std::string scratch;
    int64_t value = 10000;
    for (auto _ : state) {
        scratch.clear();
        NumberFormat::Composite("LEVEL : {0}   {1:#,0} M", {value % 100, value}, scratch);
        text->SetText(scratch);
        benchmark::DoNotOptimize(text->Mesh(rect).vertices.data());
        ++value;
    }
}
BENCHMARK(BM_TextRelayout)->Arg(0)->Arg(1)->ArgName("bestFit");

struct FiftyElements {
    Engine engine;
    Canvas* canvas = MakeCanvas();
    std::vector<RectTransform*> elements;

    FiftyElements() {
        // Ten panels of an image, a bar and three labels, like the game's screens.
        for (int panel = 0; panel < kElements / 5; ++panel) {
            RectTransform* box = Element(canvas->transform(), {0, 800.0f - panel * 170}, {900, 150});
            box->gameObject()->AddComponent<Image>()->SetRoundedRect(20);
            elements.push_back(box);
            RectTransform* bar = Element(box->transform(), {0, -40}, {800, 30});
            auto* fill = bar->gameObject()->AddComponent<Image>();
            fill->SetType(ImageType::Filled);
            fill->SetFillAmount(0.6f);
            elements.push_back(bar);
            for (int label = 0; label < 3; ++label) {
                RectTransform* at = Element(box->transform(), {-300.0f + label * 300, 30}, {280, 60});
                Text* text = at->gameObject()->AddComponent<Text>();
                text->SetFontSize(36);
                text->SetText("12,345");
                elements.push_back(at);
            }
        }
        engine.Frame(1.0 / 45.0);
    }
};

void BM_UiLayout50(benchmark::State& state) {
    FiftyElements ui;
    UiSystem& system = UiSystem::Instance();
    int frame = 0;
    for (auto _ : state) {
        // One element moves per frame, as a marker or hit number would.
        ui.elements[1]->SetAnchoredPosition({static_cast<float>(frame++ % 100), -40});
        system.Layout(true);
        benchmark::DoNotOptimize(ui.canvas->drawList().vertices.data());
    }
    state.counters["vertices"] = static_cast<double>(ui.canvas->drawList().vertices.size());
    state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_UiLayout50);

// The floor: transforming and copying the same number of vertices with one matrix.
void BM_UiVertexCopyFloor(benchmark::State& state) {
    FiftyElements ui;
    UiSystem::Instance().Layout(true);
    const std::vector<UiVertex> source = ui.canvas->drawList().vertices;
    std::vector<UiVertex> target;
    target.reserve(source.size());
    const Matrix4 matrix(1.0f);
    for (auto _ : state) {
        target.clear();
        for (const UiVertex& vertex : source) {
            const Vector4 p = matrix * Vector4(vertex.x, vertex.y, 0, 1);
            UiVertex copy = vertex;
            copy.x = p.x * 0.5f + 270;
            copy.y = p.y * 0.5f + 480;
            target.push_back(copy);
        }
        benchmark::DoNotOptimize(target.data());
    }
    state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_UiVertexCopyFloor);

}  // namespace
}  // namespace brakmoor
