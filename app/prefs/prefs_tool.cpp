/*
 * Runs one command line against the preference store and hands back the output, error and exit
 * code as values, printing nothing itself. Run parses the arguments into a Command, and Execute
 * checks its name, operands and value before it opens the store, so a mistyped command line never
 * gets that far. Commands that write take the data directory's lock first; list, get and check
 * open the store read-only. A LogLines lives through Execute, so that what the store logs can
 * explain a failure or become the notes of a success.
 */
#include "app/prefs/prefs_tool.h"

#include "engine/core/log.h"
#include "engine/platform/data_directory.h"
#include "engine/platform/data_directory_lock.h"
#include "engine/platform/services/event_log_file.h"
#include "engine/platform/store/prefs.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

namespace brakmoor {
namespace {

// The command line split up but not yet judged. An empty name means no command was given, and an
// unset type means no type flag was, which is how Execute refuses a `set` without one and a `get`
// with one.
struct Command {
    std::string dataDir;
    std::string name;
    std::vector<std::string> operands;
    std::optional<PrefType> type;
    bool help = false;
};

// Follows Result's member order: exit code 1, no output, the message, no notes.
PrefsTool::Result Fail(std::string message) { return {1, {}, std::move(message), {}}; }

// Collects what the store logs, so that a failure can say why in one line.
class LogLines {
public:
    LogLines() {
        // The lines reach the user through Result, so an echo to stderr would show them a second
        // time.
        Log::SetEchoToStderr(false);
        id_ = Log::AddSink([this](LogLevel, std::string_view line) { lines_.emplace_back(line); });
    }
    ~LogLines() {
        Log::RemoveSink(id_);
        Log::SetEchoToStderr(true);
    }
    // The sink captures this object's address. A copy would collect nothing itself and would
    // remove the same sink a second time.
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;
    const std::vector<std::string>& lines() const { return lines_; }
    std::string last() const { return lines_.empty() ? std::string() : lines_.back(); }

private:
    int id_ = 0;
    std::vector<std::string> lines_;
};

// The store's own line says why; a failure it did not log still says what failed.
std::string Why(const LogLines& log, std::string what) {
    const std::string last = log.last();
    return last.empty() ? what : last;
}

// Returns the refusal, or nullopt when the arguments parse. Flags may stand anywhere, and the
// first plain word is the command. After `--` everything is taken literally: `set --text -- KEY
// --int` ends with the operands KEY and --int, and so stores the text "--int".
std::optional<std::string> Parse(const std::vector<std::string>& arguments, Command& command) {
    bool flagsDone = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (!flagsDone && argument == "--") {
            flagsDone = true;
        } else if (!flagsDone && (argument == "--help" || argument == "-h")) {
            // Only noted here, so a bad option further along still wins over the help text.
            command.help = true;
        } else if (!flagsDone && argument == "--data-dir") {
            // An empty directory is refused because an empty dataDir already stands for "not
            // given" and would fall back to the default place.
            if (i + 1 == arguments.size() || arguments[i + 1].empty()) return "--data-dir needs a directory";
            command.dataDir = arguments[++i];
        } else if (!flagsDone && (argument == "--int" || argument == "--float" || argument == "--text")) {
            const PrefType type = argument == "--int" ? PrefType::Int : argument == "--float" ? PrefType::Float : PrefType::Text;
            // Repeating the same flag is harmless; only two different types contradict each other.
            if (command.type && *command.type != type) return "give only one of --int, --float, --text";
            command.type = type;
        } else if (!flagsDone && argument.size() > 1 && argument.starts_with("--")) {
            // Just the double dash marks an option, so `set KEY -5 --int` keeps -5 as its value.
            return "unknown option " + argument + " (see --help)";
        } else if (command.name.empty()) {
            command.name = argument;
        } else {
            command.operands.push_back(argument);
        }
    }
    return std::nullopt;
}

std::string ValueText(const Prefs& prefs, const std::string& key, PrefType type) {
    switch (type) {
        case PrefType::Int: return std::to_string(prefs.GetInt(key));
        // Without a precision, fmt writes the shortest text that reads back as the same float:
        // 0.1f prints as 0.1, not 0.10000000149.
        case PrefType::Float: return fmt::format("{}", prefs.GetFloat(key));
        // Escaped tabs and line breaks keep a value inside its one row of `list`.
        case PrefType::Text: return EventLogFile::Escape(prefs.GetString(key));
    }
    return {};
}

std::optional<std::string> CheckOperands(const Command& command, std::size_t count, const char* usage) {
    if (command.operands.size() != count) return std::string("usage: brakmoor-prefs ") + usage;
    return std::nullopt;
}

// Only the field that type names carries the value; the others keep their defaults.
struct Value {
    PrefType type = PrefType::Text;
    int intValue = 0;
    float floatValue = 0;
    std::string text;
};

// The value of `set`, checked before the store is touched.
std::optional<std::string> ParseValue(PrefType type, const std::string& text, Value& value) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    value.type = type;
    if (type == PrefType::Int) {
        const auto [end, error] = std::from_chars(first, last, value.intValue);
        // from_chars stops at the first character it cannot use, so the end is compared too: "12x"
        // parses as 12 but leaves the x. Empty text, a leading plus or space, and 2147483648, one
        // above the largest int, come back as errors.
        if (error != std::errc() || end != last) return "'" + text + "' is not a 32-bit integer";
    } else if (type == PrefType::Float) {
        // One refusal for every value that is not a finite float: inf, nan and 1e39 alike.
        const auto [end, error] = std::from_chars(first, last, value.floatValue);
        // 1e39 is beyond a float's range and already fails in from_chars, but "inf" and "nan"
        // parse without an error, so they need the isfinite test.
        if (error != std::errc() || end != last || !std::isfinite(value.floatValue)) {
            return "'" + EventLogFile::Escape(text) + "' is not a finite number";
        }
    } else {
        value.text = text;
    }
    return std::nullopt;
}

// ParseValue has already filled the field that matches the type, so nothing is converted or
// refused here.
void Apply(Prefs& prefs, const std::string& key, const Value& value) {
    switch (value.type) {
        case PrefType::Int: prefs.SetInt(key, value.intValue); break;
        case PrefType::Float: prefs.SetFloat(key, value.floatValue); break;
        case PrefType::Text: prefs.SetString(key, value.text); break;
    }
}

std::vector<std::string> SetAsideFiles(const std::string& directory) {
    std::vector<std::string> names;
    std::error_code error;
    // With the error code passed in, a directory that cannot be opened gives an empty list instead
    // of an exception, as when the store has never existed.
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(std::string(Prefs::kFileName) + ".corrupt-")) names.push_back(name);
    }
    // Directory order is unspecified. The names end in a date and time with the largest unit
    // first, so sorting them by name puts the oldest first.
    std::sort(names.begin(), names.end());
    return names;
}

PrefsTool::Result Check(const std::string& directory, const std::string& path) {
    Prefs prefs;
    prefs.OpenReadOnly(path);
    StoreReport report = prefs.report();
    // The integrity check runs only on a store that opened well; in any other state the report
    // from opening is the answer.
    if (report.state == StoreState::Ok) {
        const bool interrupted = report.interruptedSave;
        report = prefs.CheckIntegrity();
        // The check's report replaces the one from opening, so what opening learned of a cut-off
        // save is carried across.
        report.interruptedSave = interrupted;
    }
    PrefsTool::Result result;
    switch (report.state) {
        // A store that is not there yet counts as a success, with exit status 0.
        case StoreState::Missing:
            result.out = fmt::format("missing: {} does not exist yet; the game starts with defaults\n", path);
            break;
        case StoreState::Ok:
            // A store can be sound as a file and still hold rows the game skips; that fails the
            // check as well.
            if (report.damagedRows > 0) {
                return Fail(fmt::format("damaged values: {}: {} value(s) break the store's rules ({}); the game skips "
                                        "them and keeps the rest",
                                        path, report.damagedRows, report.damagedKeys));
            }
            result.out = fmt::format("ok: {} passes the integrity check and holds {} key(s)\n", path, report.keyCount);
            if (report.interruptedSave) {
                result.out += fmt::format("ok: a save was interrupted; {}-journal holds the store as it was before it, "
                                          "and the game will roll it back when it next opens the store\n",
                                          path);
            }
            break;
        case StoreState::Damaged:
            return Fail(fmt::format("damaged: {}: {} (the game will set it aside and start a fresh store)", path,
                                    report.detail));
        case StoreState::Unreadable: return Fail(fmt::format("unreadable: {}: {}", path, report.detail));
    }
    // Reached for Missing and Ok only, since the failing states have returned.
    for (const std::string& name : SetAsideFiles(directory)) result.out += "set aside earlier: " + name + "\n";
    return result;
}

PrefsTool::Result Execute(const Command& command, LogLines& log) {
    const std::string directory = DataDirectory::Resolve(command.dataDir);
    const std::string path = directory + "/" + Prefs::kFileName;
    const std::string& name = command.name;
    const bool writes = name == "set" || name == "delete" || name == "delete-all";
    Value value;
    // Tested before the name is looked at, so it covers every command but set.
    if (name != "set" && command.type) return Fail("--int, --float and --text go with set only");

    if (name == "check") {
        if (auto error = CheckOperands(command, 0, "check")) return Fail(*error);
        return Check(directory, path);
    }
    if (name != "list" && name != "get" && !writes) {
        return Fail(name.empty() ? "no command given (see --help)" : "unknown command " + name + " (see --help)");
    }
    if (name == "list") {
        if (auto error = CheckOperands(command, 0, "list")) return Fail(*error);
    } else if (name == "get" || name == "delete") {
        if (auto error = CheckOperands(command, 1, name == "get" ? "get KEY" : "delete KEY")) return Fail(*error);
    } else if (name == "set") {
        if (auto error = CheckOperands(command, 2, "set KEY VALUE --int|--float|--text")) return Fail(*error);
        if (!command.type) return Fail("set needs the value's type: --int, --float or --text");
        if (auto error = ParseValue(*command.type, command.operands[1], value)) return Fail(*error);
    } else if (auto error = CheckOperands(command, 0, "delete-all")) {
        // Only delete-all can get here, as unknown names were refused above.
        return Fail(*error);
    }

    Prefs prefs;
    DataDirectoryLock lock;  // held until the save is done, so the game cannot start meanwhile
    if (writes) {
        // Comes before the lock, which is taken on this directory.
        if (!DataDirectory::Create(directory)) return Fail(Why(log, "cannot create " + directory));
        std::string busy;
        // Only Busy stops the command. A lock that could not be made at all lets it go on, just as
        // the game does at start-up.
        if (lock.Acquire(directory, busy) == DataDirectoryLock::State::Busy) {
            return Fail(busy + "; close it first (list, get and check still work)");
        }
        if (!prefs.Open(path)) return Fail(Why(log, "cannot open " + path));
    } else {
        prefs.OpenReadOnly(path);
        const StoreReport& report = prefs.report();
        // Missing is let through, so listing a store that does not exist yet is no failure in
        // itself.
        if (report.state == StoreState::Damaged || report.state == StoreState::Unreadable) {
            return Fail(fmt::format("{}: {}", path, report.detail));
        }
    }

    PrefsTool::Result result;
    if (name == "list") {
        for (const std::string& key : prefs.SortedKeys()) {
            // Relies on TypeOf knowing each key that SortedKeys returns.
            const PrefType type = *prefs.TypeOf(key);
            result.out += fmt::format("{}\t{}\t{}\n", EventLogFile::Escape(key), PrefTypeName(type), ValueText(prefs, key, type));
        }
        return result;
    }
    // The conditional makes a temporary string, which the reference keeps alive to the end of the
    // function. delete-all has no operand and leaves the empty key unused.
    const std::string& key = command.operands.empty() ? std::string() : command.operands[0];
    if (name == "get") {
        const std::optional<PrefType> type = prefs.TypeOf(key);
        if (!type) return Fail("no key '" + key + "'");
        result.out = ValueText(prefs, key, *type) + "\n";
        return result;
    }
    if (name == "set") {
        Apply(prefs, key, value);
    } else if (name == "delete") {
        // Refused before Save, so a misspelt key does not report a deletion that never happened.
        if (!prefs.HasKey(key)) return Fail("no key '" + key + "'");
        prefs.DeleteKey(key);
    } else {
        prefs.DeleteAll();
    }
    // All three writing commands end here, and on success they print nothing.
    if (!prefs.Save()) return Fail(Why(log, "cannot save to " + path));
    return result;
}

}  // namespace

std::string PrefsTool::HelpText() {
    return "usage: brakmoor-prefs [--data-dir DIR] COMMAND\n"
           "\n"
           "Looks into and edits Brakmoor's preference store, DIR/prefs.db. DIR defaults to\n"
           "$XDG_DATA_HOME/brakmoor, else ~/.local/share/brakmoor. Close the game first:\n"
           "it keeps its own copy in memory and writes it back when it saves.\n"
           "\n"
           "commands:\n"
           "  list                      every key as key<TAB>type<TAB>value, sorted by key\n"
           "  get KEY                   the value of KEY\n"
           "  set KEY VALUE --int|--float|--text\n"
           "                            store VALUE under KEY with that type, and save\n"
           "  delete KEY                remove KEY, and save\n"
           "  delete-all                remove every key, and save\n"
           "  check                     run SQLite's integrity check and report the store's state\n"
           "\n"
           "Keys and text values are printed with \\\\, \\t, \\n, \\r and \\0 escaped. Keys are exact-case.\n"
           "list, get and check change nothing on disk: they read a private copy of the store and\n"
           "its journal, so a save cut off by a crash reads as the game will roll it back.\n"
           "A damaged store is never changed by them; set, delete and delete-all\n"
           "set it aside as prefs.db.corrupt-YYYYMMDD-HHMMSS and start a fresh one, as the game does.\n"
           "Exit status: 0 on success, 1 with a one-line message on failure.\n";
}

PrefsTool::Result PrefsTool::Run(const std::vector<std::string>& arguments) {
    Command command;
    if (auto error = Parse(arguments, command)) return Fail(*error);
    if (command.help) return {0, HelpText(), {}, {}};
    // Made only after parsing, so --help or a bad option leaves the log's echo as it was.
    LogLines log;
    Result result = Execute(command, log);
    // A failure has its one line already, so the store's lines become notes only when the command
    // succeeded, for instance after a damaged file was set aside.
    if (result.exitCode == 0) result.notes = log.lines();
    // Keeps main from printing its prefix with no reason after it.
    if (result.exitCode != 0 && result.error.empty()) result.error = "failed";
    return result;
}

}  // namespace brakmoor
