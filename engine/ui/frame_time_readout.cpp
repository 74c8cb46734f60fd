/*
 * Keeps the latest shown frames in a ring of intervals and costs and turns them into one line of
 * text drawn through GUI. Draw takes the new sample first and prints afterwards, so the line
 * includes the frame just measured. The text stays in a member buffer that Sample rewrites on each
 * call.
 */
#include "engine/ui/frame_time_readout.h"

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/platform/app.h"
#include "engine/ui/gui.h"

#include <algorithm>
#include <cstdio>

namespace brakmoor {

FrameTimeReadout& FrameTimeReadout::Instance() { return Engine::Instance().Module<FrameTimeReadout>(); }

FrameTimeReadout* FrameTimeReadout::TryInstance() {
    Engine* engine = Engine::TryInstance();
    return engine ? engine->FindModule<FrameTimeReadout>() : nullptr;
}

void FrameTimeReadout::Sample(float interval, float work) {
    // A zero or negative interval stores nothing; the text is still rebuilt from the samples held.
    if (interval > 0) {
        intervals_[static_cast<size_t>(next_)] = interval;
        work_[static_cast<size_t>(next_)] = work;
        // Wraps from 44 to 0, so the 46th sample replaces the first.
        next_ = (next_ + 1) % kWindow;
        count_ = std::min(count_ + 1, kWindow);
    }
    float sum = 0, worst = 0, cost = 0;
    // Slots fill from 0, so the first count_ are valid even before the ring wraps.
    for (int i = 0; i < count_; ++i) {
        sum += intervals_[static_cast<size_t>(i)];
        worst = std::max(worst, intervals_[static_cast<size_t>(i)]);
        cost += work_[static_cast<size_t>(i)];
    }
    // Must come before the divisions by count_.
    if (count_ == 0) {
        std::snprintf(text_, sizeof(text_), "frame time: no frames shown yet");
        return;
    }
    const float average = sum / static_cast<float>(count_);
    // Into a buffer of its own: the readout allocates nothing per frame.
    std::snprintf(text_, sizeof(text_), "%.1f ms avg  %.1f max  %.1f ms work  %.0f fps",
                  static_cast<double>(average) * 1000.0, static_cast<double>(worst) * 1000.0,
                  static_cast<double>(cost / static_cast<float>(count_)) * 1000.0,
                  average > 0 ? 1.0 / static_cast<double>(average) : 0.0);
}

Rect FrameTimeReadout::Place(int screenWidth, int screenHeight) {
    constexpr float kMargin = 2.0f, kHeight = 22.0f;
    // On a screen 1080 high the top edge is 1080 - 22 - 2 = 1056.
    return Rect(kMargin, static_cast<float>(screenHeight) - kHeight - kMargin,
                std::max(0.0f, static_cast<float>(screenWidth) - 2 * kMargin), kHeight);
}

void FrameTimeReadout::Draw() {
    Sample(Time::shownFrameInterval(), Time::shownFrameWork());
    const App& app = App::Global();
    const Rect place = Place(app.screenWidth(), app.screenHeight());
    // A dark copy one pixel off keeps it readable over sky and snow alike.
    GUI::SetFontSize(18.0f);
    // The shadow goes first so the yellow text covers it.
    GUI::SetColor(Color(0.0f, 0.0f, 0.0f, 0.9f));
    GUI::Label(Rect(place.x + 1, place.y + 1, place.width, place.height), text_);
    GUI::SetColor(Color(1.0f, 0.86f, 0.1f, 1.0f));
    GUI::Label(place, text_);
}

}  // namespace brakmoor
