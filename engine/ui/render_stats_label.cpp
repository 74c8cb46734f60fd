#include "engine/ui/render_stats_label.h"

#include "engine/core/time.h"
#include "engine/ui/gui.h"
#include "engine/render/render_registry.h"

#include <cstdio>

namespace brakmoor {

void RenderStatsLabel::OnGUI() {
    const RenderStats& stats = RenderRegistry::Instance().lastFrame;
    // Formatted into a buffer of its own: a readout every frame allocates nothing.
    std::snprintf(text_, sizeof(text_), "%.1f ms  draws %d (shadow %d)  drawn %d  culled %d",
                  static_cast<double>(Time::unscaledDeltaTime()) * 1000.0, stats.drawCalls, stats.shadowDrawCalls,
                  stats.renderersDrawn, stats.renderersCulled);
    GUI::SetColor(color);
    GUI::SetFontSize(fontSize);
    GUI::Label(Rect(position.x, position.y, 520, fontSize * 1.6f), text_);
}

}  // namespace brakmoor
