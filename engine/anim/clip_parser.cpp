/*
 * Builds an AnimationClip from JSON and reports mistakes through JsonFields into the caller's
 * error list. ParseAnimationClip reads the length before the tracks and events, because key and
 * event times are checked against it. ReadTrack and ReadEvent each handle one array item, skip
 * what is faulty and let the reading go on, so one run can report several mistakes. The clip is
 * returned only if the error list has not grown by the end.
 */
#include "engine/anim/clip_parser.h"

#include "engine/data/json_fields.h"

#include <algorithm>
#include <filesystem>

namespace brakmoor {
namespace {

constexpr float kMaxClipLength = 3600.0f;

bool ReadProperty(JsonFields& fields, const JsonValue& track, ClipProperty& out) {
    std::string name = "position";
    if (!fields.String(track, "property", name, true)) return false;
    if (name == "position") out = ClipProperty::Position;
    else if (name == "rotation") out = ClipProperty::Rotation;
    else if (name == "scale") out = ClipProperty::Scale;
    else {
        fields.Error(track.Find("property")->line(), "\"property\" must be position, rotation or scale");
        return false;
    }
    return true;
}

bool ReadInterpolation(JsonFields& fields, const JsonValue& track, KeyInterpolation& out) {
    std::string name = "linear";
    if (!fields.String(track, "interpolation", name, false)) return false;
    if (name == "linear") out = KeyInterpolation::Linear;
    else if (name == "constant") out = KeyInterpolation::Constant;
    else {
        // A missing member leaves the default "linear", which matches above, so the member exists
        // here and Find has a line to give.
        fields.Error(track.Find("interpolation")->line(), "\"interpolation\" must be linear or constant");
        return false;
    }
    return true;
}

void ReadTrack(JsonFields& fields, const JsonValue& value, float length, AnimationClip& clip) {
    if (!value.isObject()) {
        fields.Error(value.line(), "a track must be an object");
        return;
    }
    fields.CheckKeys(value, {"path", "property", "interpolation", "keys"});
    ClipTrack track;
    bool ok = fields.String(value, "path", track.path, true);
    // The reader stands left of && so that it runs, and reports its own errors, even when an
    // earlier member failed.
    ok = ReadProperty(fields, value, track.property) && ok;
    ok = ReadInterpolation(fields, value, track.interpolation) && ok;
    // An empty path is accepted, and PoseChannels::Bind takes one as the root itself. The empty()
    // test also keeps front() and back() from being called on an empty string.
    if (!track.path.empty() && (track.path.front() == '/' || track.path.back() == '/')) {
        fields.Error(value.Find("path")->line(), "\"path\" must not start or end with '/'");
        ok = false;
    }
    const JsonValue* keys = fields.Member(value, "keys", JsonValue::Kind::Array, true);
    if (keys && keys->items().empty()) {
        fields.Error(keys->line(), "a track needs at least one key");
        ok = false;
    }
    if (!keys || !ok) return;
    for (const JsonValue& item : keys->items()) {
        if (!item.isObject()) {
            fields.Error(item.line(), "a key must be { \"t\": time, \"v\": [x, y, z] }");
            continue;
        }
        fields.CheckKeys(item, {"t", "v"});
        ClipKey key;
        if (!fields.Number(item, "t", key.time, true, 0.0f, length)) continue;
        const JsonValue* v = fields.Member(item, "v", JsonValue::Kind::Array, true);
        if (!v || !fields.Vector(*v, key.value)) continue;
        // Compares with the last key that was kept, so the stored times strictly increase. Times
        // 0, 0.3, 0.3 keep two keys and report the third.
        if (!track.keys.empty() && key.time <= track.keys.back().time) {
            fields.Error(item.line(), "key times must increase");
            continue;
        }
        track.keys.push_back(key);
    }
    // Path and property together identify a track: "Body" may have one position track and one
    // rotation track, but not two rotation tracks.
    for (const ClipTrack& other : clip.tracks) {
        if (other.path == track.path && other.property == track.property) {
            fields.Error(value.line(), "a second track animates the same property of \"" + track.path + "\"");
            return;
        }
    }
    clip.tracks.push_back(std::move(track));
}

void ReadEvent(JsonFields& fields, const JsonValue& value, float length, AnimationClip& clip) {
    if (!value.isObject()) {
        fields.Error(value.line(), "an event must be an object");
        return;
    }
    fields.CheckKeys(value, {"time", "function", "int", "float", "string"});
    ClipEvent event;
    bool ok = fields.Number(value, "time", event.time, true, 0.0f, length);
    ok = fields.String(value, "function", event.function, true) && ok;
    if (ok && event.function.empty()) {
        fields.Error(value.line(), "\"function\" must name a method");
        ok = false;
    }
    // Counts the members that are present, even those that fail to read. An event that is kept
    // therefore had argumentKind set at most once.
    int arguments = 0;
    if (const JsonValue* number = value.Find("int")) {
        ++arguments;
        if (auto integer = number->integer()) {
            event.argumentKind = MessageArg::Kind::Integer;
            event.intArgument = *integer;
        } else {
            fields.Error(number->line(), "\"int\" must be a whole number");
            ok = false;
        }
    }
    if (value.Find("float")) {
        ++arguments;
        float number = 0;
        if (fields.Number(value, "float", number, true, -1e30f, 1e30f)) {
            event.argumentKind = MessageArg::Kind::Number;
            event.floatArgument = number;
        } else {
            ok = false;
        }
    }
    if (value.Find("string")) {
        ++arguments;
        if (fields.String(value, "string", event.stringArgument, true)) {
            event.argumentKind = MessageArg::Kind::Text;
        } else {
            ok = false;
        }
    }
    if (arguments > 1) {
        fields.Error(value.line(), "an event takes at most one of \"int\", \"float\" and \"string\"");
        ok = false;
    }
    if (ok) clip.events.push_back(std::move(event));
}

}  // namespace

std::shared_ptr<AnimationClip> ParseAnimationClip(const std::string& text, const std::string& file,
                                                  std::vector<std::string>& errors) {
    JsonFields fields(file, errors);
    // The caller's list may already hold entries, so only growth counts: starting with 2 errors
    // and ending with 2 still returns the clip.
    const size_t before = errors.size();
    auto root = fields.ParseObject(text, "clip");
    if (!root) return nullptr;
    fields.CheckKeys(*root, {"name", "length", "loop", "tracks", "events"});
    auto clip = std::make_shared<AnimationClip>();
    // The default comes first and a "name" member replaces it: "animations/soldier/run.json" gives
    // "run".
    clip->name = std::filesystem::path(file).stem().string();
    fields.String(*root, "name", clip->name, false);
    if (!fields.Number(*root, "length", clip->length, true, 0.0f, kMaxClipLength)) return nullptr;
    // The range given to Number starts at 0, so a length of exactly 0 has to be refused
    // separately.
    if (clip->length <= 0) {
        fields.Error(root->Find("length")->line(), "\"length\" must be above 0");
        return nullptr;
    }
    fields.Bool(*root, "loop", clip->loop, false);
    if (const JsonValue* tracks = fields.Member(*root, "tracks", JsonValue::Kind::Array, false)) {
        for (const JsonValue& track : tracks->items()) ReadTrack(fields, track, clip->length, *clip);
    }
    if (const JsonValue* events = fields.Member(*root, "events", JsonValue::Kind::Array, false)) {
        for (const JsonValue& event : events->items()) ReadEvent(fields, event, clip->length, *clip);
    }
    // ForEachEventCrossed walks the events in list order and relies on this sort to fire them in
    // time order. Being stable, it keeps events with equal times in the order of the file.
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    if (errors.size() != before) return nullptr;
    return clip;
}

}  // namespace brakmoor
