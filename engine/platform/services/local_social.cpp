/*
 * Stands in for a social network by logging its start and each app activation to a local file.
 */
#include "engine/platform/services/local_social.h"

#include "engine/core/log.h"
#include "engine/platform/app.h"

#include <utility>

namespace brakmoor {

LocalSocial::LocalSocial(std::string directory) : directory_(std::move(directory)) {}

void LocalSocial::Init(InitDone onComplete, CoverChanged onCoverChanged) {
    onCoverChanged_ = std::move(onCoverChanged);
    if (!file_.isOpen()) {
        const std::string directory = directory_.empty() ? App::Global().dataDirectory() : directory_;
        // This text is what gets logged when the directory is empty, because the condition below
        // then skips Open, which would otherwise replace it.
        std::string error = "no data directory";
        if (!directory.empty() && file_.Open(directory + "/" + kFileName, error)) {
            file_.Write("init");
        } else {
            Log::Warning("Social: cannot start: {}", error);
        }
    }
    // Runs on every Init, including one that finds the file already open and so reports true.
    if (onComplete) onComplete(file_.isOpen());
}

void LocalSocial::ActivateApp() { file_.Write("activate_app"); }

}  // namespace brakmoor
