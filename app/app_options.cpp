/*
 * Turns the words of a command line into an AppOptions, or into one line of text saying what is
 * wrong with them. A single pass sets a field for each option and stops at the first bad word.
 * Rules that tie options together and need the whole line wait until the pass is over, so they
 * hold in whatever order the options came. An error always comes with an empty result, and no
 * half-filled options reach the caller. The usage text is written by hand apart from the parser,
 * so a new option has to be added to both.
 */
#include "app/app_options.h"

#include "engine/core/text_escape.h"

#include "engine/platform/http/web_url.h"
#include "engine/platform/window_placement.h"

#include <charconv>
#include <utility>

namespace brakmoor {
namespace {

// Reads the whole text as one number. from_chars stops quietly at the first character it cannot
// use, so "12x" gives 12 with the end pointer on the x; comparing that pointer with the end of the
// text is what refuses it. Empty text, a leading space or plus sign, and a value too large for T
// fail as well. After a failure out may already be changed, as with the 12 here, so callers must
// give up and not go on with it.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

}  // namespace

// The defaults named here are copies of the initial values in AppOptions, such as seed 1, so a
// change to one has to be made to the other.
std::string AppUsage() {
    return "usage: brakmoor [options]\n"
           "  --headless             run the game without a window or renderer\n"
           "  --offscreen            render without a display (screenshots)\n"
           "  --autoplay             a bot plays the game\n"
           "  --aim-assist           turn the Aim assist setting on (it stays on, as when\n"
           "                         switched in the settings); the bot then sends no aiming touch\n"
           "  --frames N             stop after N frames\n"
           "  --until-level N        stop once level N is reached (the level shown)\n"
           "  --until-deaths N       stop once the soldier has died N times\n"
           "  --report FILE          write the run report (JSON) here at exit\n"
           "  --seed N               seed of the random source (default 1)\n"
           "  --scene NAME|INDEX     start in this scene instead of scene 0\n"
           "  --screenshot FILE      write a PNG of the last frame\n"
           "  --screenshot-every N   write numbered PNGs every N frames\n"
           "  --data-dir DIR         where saved progress and logs live\n"
           "                         (default $XDG_DATA_HOME/brakmoor or ~/.local/share/brakmoor)\n"
           "  --assets DIR           the game's data folder (default: the one built in)\n"
           "  --check-data [DIR]     check every data file (default: the game's), print each\n"
           "                         error as file:line: message, exit 1 if there is any\n"
           "  --dress SCENE          dress a scene with props (mouse to place, Tab next prop,\n"
           "                         F feather, Backspace undo, W waypoints, Escape save and quit)\n"
           "  --promo-url URL        ask this promotion service (http or https) instead of\n"
           "                         the one in the start-up scene\n"
           "  --record FILE          record the run (its input, from the start) into FILE at exit\n"
           "  --replay FILE          play a recording back from its own store, in a fresh data\n"
           "                         folder (or --data-dir, which must hold no store yet)\n"
           "  --replay-anyway        replay a recording of another version or other data too,\n"
           "                         and say where the run first leaves it\n"
           "  --window WxH           open the window at this size for this run (it is not\n"
           "                         remembered; default: the last size, else 540x960)\n"
           "  --verbose              show every log line on the terminal, not only warnings\n"
           "                         and errors (all of them always go to brakmoor.log)\n"
           "  --help                 show this text\n";
}

// The first element is already read as an option, so args must start after the program's name.
// When an option is repeated the last value stands. --help does not end the pass: a bad word after
// it still makes the whole line fail.
std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args, std::string& error) {
    AppOptions options;
    // Keeps the first mode option from being compared with the default, Windowed, which would look
    // like a conflict.
    bool modeGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the word after the current option and moves i onto it, so the loop's own step then
        // goes past it. A word that starts with two dashes counts as the next option: "--report
        // --seed 5" fails at --report instead of writing a file called --seed. A single dash
        // passes, so "--frames -5" gets as far as the range check and its clearer message. On
        // failure neither i nor out changes.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].starts_with("--")) {
                error = arg + " needs a value";
                return false;
            }
            // An empty name would quietly mean the default or the current folder.
            if (args[i + 1].empty()) {
                error = arg + " needs a value, not an empty one";
                return false;
            }
            // arg refers to the option's own element and not to whatever i points at, so messages
            // built after this step still name the option.
            out = args[++i];
            return true;
        };
        std::string text;
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--headless" || arg == "--offscreen") {
            const AppMode mode = arg == "--headless" ? AppMode::Headless : AppMode::Offscreen;
            // Repeating the same mode is fine; only two different ones clash.
            if (modeGiven && options.mode != mode) {
                error = "give only one of --offscreen and --headless";
                return std::nullopt;
            }
            modeGiven = true;
            options.mode = mode;
        } else if (arg == "--verbose") {
            options.verbose = true;
        } else if (arg == "--autoplay") {
            options.autoplay = true;
        } else if (arg == "--aim-assist") {
            options.aimAssist = true;
        } else if (arg == "--frames") {
            if (!value(text)) return std::nullopt;
            // Refusing negatives keeps -1, the field's "run until quit", out of reach of the
            // command line: leaving the option out is the way to get it. Zero is accepted.
            if (!ParseNumber(text, options.frames) || options.frames < 0) {
                error = "--frames needs a whole number of frames, not \"" + text + "\"";
                return std::nullopt;
            }
        } else if (arg == "--until-level" || arg == "--until-deaths") {
            // Both stops follow the same rule, so only the field differs. The count starts from 1
            // because 0 in either field means there is no such stop.
            int32_t& count = arg == "--until-level" ? options.untilLevel : options.untilDeaths;
            if (!value(text)) return std::nullopt;
            // A count too large for 32 bits, such as 3000000000, fails to parse and gets the same
            // message as a zero.
            if (!ParseNumber(text, count) || count < 1) {
                error = arg + " needs a number from 1, not \"" + text + "\"";
                return std::nullopt;
            }
        } else if (arg == "--report") {
            if (!value(options.report)) return std::nullopt;
        } else if (arg == "--record") {
            if (!value(options.record)) return std::nullopt;
        } else if (arg == "--replay") {
            if (!value(options.replay)) return std::nullopt;
        } else if (arg == "--replay-anyway") {
            options.replayAnyway = true;
        } else if (arg == "--seed") {
            // "--seed 1" leaves the same value as no seed at all, so this flag is the only way for
            // the replay check below to know that one was asked for.
            options.seedGiven = true;
            if (!value(text)) return std::nullopt;
            // The seed is unsigned, and from_chars takes no minus sign for such a type, so "-1" is
            // refused rather than wrapped to a huge seed.
            if (!ParseNumber(text, options.seed)) {
                error = "--seed needs a whole number, not \"" + text + "\"";
                return std::nullopt;
            }
        } else if (arg == "--scene") {
            if (!value(options.scene)) return std::nullopt;
        } else if (arg == "--screenshot") {
            if (!value(options.screenshot)) return std::nullopt;
        } else if (arg == "--screenshot-every") {
            if (!value(text)) return std::nullopt;
            // Zero is the field's value for no numbered screenshots, so it cannot be asked for as
            // an interval.
            if (!ParseNumber(text, options.screenshotEvery) || options.screenshotEvery <= 0) {
                error = "--screenshot-every needs a number of frames above 0, not \"" + text + "\"";
                return std::nullopt;
            }
        } else if (arg == "--data-dir") {
            if (!value(options.dataDir)) return std::nullopt;
        } else if (arg == "--assets") {
            if (!value(options.assetRoot)) return std::nullopt;
        } else if (arg == "--dress") {
            if (!value(options.dress)) return std::nullopt;
            // Only a bare name passes: "yard" does, while "scenes/yard" and "yard.json" do not.
            // Whether such a scene exists is not checked here.
            if (options.dress.empty() || options.dress.find_first_of("/\\.") != std::string::npos) {
                error = "--dress needs the name of a scene in scenes/index.json, not \"" + options.dress + "\"";
                return std::nullopt;
            }
            // The dressed scene is also the one to start in, so --dress needs no --scene beside
            // it.
            options.scene = options.dress;
        } else if (arg == "--promo-url") {
            if (!value(options.promoUrl)) return std::nullopt;
            if (!IsWebUrl(options.promoUrl)) {
                error = "--promo-url needs an http or https address, not \"" + EscapeField(options.promoUrl) + "\"";
                return std::nullopt;
            }
        } else if (arg == "--window") {
            if (!value(text)) return std::nullopt;
            if (!ParseWindowSize(text, options.windowWidth, options.windowHeight)) {
                error = "--window needs a size like 540x960 (90x160 to 16384x16384), not \"" + text + "\"";
                return std::nullopt;
            }
        } else if (arg == "--check-data") {
            options.checkData = true;
            // The folder is optional here, so the helper above, which insists on a value, does not
            // fit. "--check-data --verbose" checks the default folder and leaves --verbose for the
            // next round, while "--check-data mods" takes mods as the folder.
            if (i + 1 < args.size() && !args[i + 1].starts_with("--")) {
                // An empty checkDataDir stands for the asset root, so an empty word would check a
                // different folder from the one the user meant.
                if (args[i + 1].empty()) {
                    error = "--check-data needs a folder, not an empty name";
                    return std::nullopt;
                }
                options.checkDataDir = args[++i];
            }
        } else {
            error = "unknown option \"" + arg + "\"";
            return std::nullopt;
        }
    }
    // A headless run draws nothing, so a screenshot would never be written.
    if (options.mode == AppMode::Headless && (!options.screenshot.empty() || options.screenshotEvery > 0)) {
        error = "--headless draws nothing to take a screenshot of; use --offscreen";
        return std::nullopt;
    }
    // Options that would compete with the recording are refused rather than ignored. The first one
    // found, in the order of the list, is named, even if it came later on the command line.
    if (!options.replay.empty()) {
        // A replay's input, seed and store are the recording's.
        for (const auto& [given, name] : {std::pair{options.autoplay, "--autoplay"}, std::pair{options.seedGiven, "--seed"},
                                          std::pair{options.aimAssist, "--aim-assist"},
                                          std::pair{!options.record.empty(), "--record"},
                                          std::pair{!options.dress.empty(), "--dress"}}) {
            if (given) {
                error = std::string("--replay plays what the recording holds; leave out ") + name;
                return std::nullopt;
            }
        }
    } else if (options.replayAnyway) {
        // The flag only loosens what a replay accepts, so without a recording it has nothing to
        // act on.
        error = "--replay-anyway goes with --replay FILE";
        return std::nullopt;
    }
    // The width starts at 0 and an accepted size is larger, so a width above 0 shows that --window
    // was given.
    if (options.mode != AppMode::Windowed && options.windowWidth > 0) {
        error = "--window sizes the desktop window; there is none with --offscreen or --headless";
        return std::nullopt;
    }
    return options;
}

}  // namespace brakmoor
