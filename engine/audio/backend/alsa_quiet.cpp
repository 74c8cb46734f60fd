#include "engine/audio/backend/alsa_quiet.h"

#include <alsa/asoundlib.h>

namespace brakmoor {
namespace {

// SDL opens the same libasound, so its calls report through this handler too.
void DropAlsaError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void QuietAlsaErrors() { snd_lib_error_set_handler(&DropAlsaError); }

}  // namespace brakmoor
