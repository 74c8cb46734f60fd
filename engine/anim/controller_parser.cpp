/*
 * Builds an AnimatorController from JSON, turning the parameter and state names in it into indexes
 * and hashes. Parameters have to be read before layers, because each condition looks up its
 * parameter in the controller being filled. Within a layer the states are collected before the
 * transitions are read, so a transition may lead to a state that comes later in the file. A faulty
 * entry is reported and reading goes on, to gather more errors in one run. Any error added on the
 * way makes the result null.
 */
#include "engine/anim/controller_parser.h"

#include "engine/data/json_fields.h"

#include <set>

namespace brakmoor {
namespace {

// Upper limit for the cross-fade duration of a transition.
constexpr float kMaxSeconds = 3600.0f;

struct ParameterName {
    const char* name;
    AnimatorParameterType type;
};
constexpr ParameterName kParameterTypes[] = {{"trigger", AnimatorParameterType::Trigger},
                                             {"bool", AnimatorParameterType::Bool},
                                             {"int", AnimatorParameterType::Int},
                                             {"float", AnimatorParameterType::Float}};

struct ModeName {
    const char* name;
    ConditionMode mode;
};
constexpr ModeName kModes[] = {{"if", ConditionMode::If},         {"ifNot", ConditionMode::IfNot},
                               {"greater", ConditionMode::Greater}, {"less", ConditionMode::Less},
                               {"equals", ConditionMode::Equals},   {"notEqual", ConditionMode::NotEqual}};

// Says which modes a parameter type accepts. A trigger takes only If, a bool also IfNot; a float
// can be compared by Greater and Less but not for equality, while an int takes all four
// comparisons. The last return covers a value outside the enum.
bool ModeFits(AnimatorParameterType type, ConditionMode mode) {
    switch (type) {
        case AnimatorParameterType::Trigger: return mode == ConditionMode::If;
        case AnimatorParameterType::Bool: return mode == ConditionMode::If || mode == ConditionMode::IfNot;
        case AnimatorParameterType::Float: return mode == ConditionMode::Greater || mode == ConditionMode::Less;
        case AnimatorParameterType::Int:
            return mode != ConditionMode::If && mode != ConditionMode::IfNot;
    }
    return false;
}

// Serves a single parse: ReadParameters, then ReadLayers. It holds references only, so the field
// reader, the resolver and the controller must outlive it.
class ControllerReader {
public:
    ControllerReader(JsonFields& fields, const ClipResolver& clips, AnimatorController& controller)
        : fields_(fields), clips_(clips), controller_(controller) {}

    // Appends the valid parameters in file order. Their position in the list is the index that
    // conditions store, so the list must not be reordered once layers have been read.
    void ReadParameters(const JsonValue& list) {
        std::set<std::string> seen;
        for (const JsonValue& item : list.items()) {
            if (!item.isObject()) {
                fields_.Error(item.line(), "a parameter must be an object");
                continue;
            }
            fields_.CheckKeys(item, {"name", "type", "default"});
            AnimatorParameterDef parameter;
            std::string type;
            if (!fields_.String(item, "name", parameter.name, true) || !fields_.String(item, "type", type, true)) {
                continue;
            }
            if (parameter.name.empty()) {
                fields_.Error(item.line(), "a parameter needs a name");
                continue;
            }
            // The name is recorded here even if a later check drops this entry, so another entry
            // with the same name still counts as a duplicate.
            if (!seen.insert(parameter.name).second) {
                fields_.Error(item.line(), "parameter \"" + parameter.name + "\" is declared twice");
                continue;
            }
            bool known = false;
            for (const auto& entry : kParameterTypes) {
                if (type == entry.name) {
                    parameter.type = entry.type;
                    known = true;
                }
            }
            if (!known) {
                fields_.Error(item.Find("type")->line(), "\"type\" must be trigger, bool, int or float");
                continue;
            }
            // Needs the type settled above, since it decides how the default is read. A parameter
            // dropped here is also unknown to the conditions that name it, which then report
            // errors of their own.
            if (!ReadDefault(item, parameter)) continue;
            parameter.hash = AnimatorStringToHash(parameter.name);
            controller_.parameters.push_back(std::move(parameter));
        }
    }

    void ReadLayers(const JsonValue& list) {
        if (list.items().empty()) fields_.Error(list.line(), "a controller needs at least one layer");
        std::set<std::string> seen;
        for (const JsonValue& item : list.items()) {
            if (!item.isObject()) {
                fields_.Error(item.line(), "a layer must be an object");
                continue;
            }
            AnimatorLayerDef layer;
            if (fields_.String(item, "name", layer.name, true) && !seen.insert(layer.name).second) {
                fields_.Error(item.line(), "layer \"" + layer.name + "\" is declared twice");
            }
            // Runs even after a name error, so that mistakes inside the layer are reported as
            // well. Keeping such a layer does no harm to the result, because the recorded error
            // already makes the parse return null.
            ReadLayer(item, layer);
            controller_.layers.push_back(std::move(layer));
        }
    }

private:
    // Reads the optional "default" into the field that belongs to the parameter's type. Without
    // one it succeeds and leaves the initial values in place; false means an error was reported
    // and the parameter is to be dropped.
    bool ReadDefault(const JsonValue& item, AnimatorParameterDef& parameter) {
        const JsonValue* value = item.Find("default");
        if (!value) return true;
        switch (parameter.type) {
            case AnimatorParameterType::Trigger:
                fields_.Error(value->line(), "a trigger has no default");
                return false;
            case AnimatorParameterType::Bool: return fields_.Bool(item, "default", parameter.defaultBool, true);
            case AnimatorParameterType::Float:
                return fields_.Number(item, "default", parameter.defaultFloat, true, -1e30f, 1e30f);
            case AnimatorParameterType::Int:
                // The range is tested before the cast, which could otherwise change the value:
                // 2147483648 is one above INT32_MAX and gets the error below.
                if (auto integer = value->integer(); integer && *integer >= INT32_MIN && *integer <= INT32_MAX) {
                    parameter.defaultInt = static_cast<int>(*integer);
                    return true;
                }
                fields_.Error(value->line(), "\"default\" must be a 32-bit whole number");
                return false;
        }
        return false;
    }

    // Goes over the states array twice. The first pass stores each state's name and hashes, the
    // second fills in clips and transitions, which need the full list of names. The default state
    // and the any-state transitions are resolved last, against the same list.
    void ReadLayer(const JsonValue& item, AnimatorLayerDef& layer) {
        fields_.CheckKeys(item, {"name", "weight", "defaultState", "states", "anyState"});
        fields_.Number(item, "weight", layer.weight, false, 0.0f, 1.0f);
        const JsonValue* states = fields_.Member(item, "states", JsonValue::Kind::Array, true);
        if (!states) return;
        if (states->items().empty()) fields_.Error(states->line(), "a layer needs at least one state");
        std::set<std::string> seen;
        for (const JsonValue& state : states->items()) {
            if (!state.isObject()) {
                fields_.Error(state.line(), "a state must be an object");
                continue;
            }
            AnimatorStateDef def;
            if (!fields_.String(state, "name", def.name, true)) continue;
            if (def.name.empty() || !seen.insert(def.name).second) {
                fields_.Error(state.line(), def.name.empty() ? "a state needs a name"
                                                             : "state \"" + def.name + "\" is declared twice");
                continue;
            }
            def.nameHash = AnimatorStringToHash(def.name);
            // Layer "Base" and state "Run" give the hash of "Base.Run", the form
            // AnimatorStateInfo::IsName also accepts. The layer's name must therefore be read
            // before its states.
            def.fullPathHash = AnimatorStringToHash(layer.name + "." + def.name);
            layer.states.push_back(std::move(def));
        }
        // Transitions name states, so they are read once every state is known.
        size_t index = 0;
        for (const JsonValue& state : states->items()) {
            if (!state.isObject() || index >= layer.states.size()) continue;
            std::string name;
            fields_.String(state, "name", name, false);
            // The index counts stored states, not array items. The first pass kept the file order,
            // so an item whose name is not that of the next stored state was skipped there and is
            // skipped here too. Items Run, Run, Jump are stored as Run, Jump: the first item fills
            // slot 0, the second does not match Jump, and the third fills slot 1.
            if (name != layer.states[index].name) continue;
            // Passes a reference into layer.states, which stays valid because this pass adds no
            // states to the vector.
            ReadState(state, layer, layer.states[index]);
            ++index;
        }
        std::string defaultName;
        if (fields_.String(item, "defaultState", defaultName, true)) {
            layer.defaultState = FindState(layer, defaultName);
            if (layer.defaultState < 0) {
                fields_.Error(item.Find("defaultState")->line(), "no state \"" + defaultName + "\" in the layer");
                // Replaces the -1 of a failed search with an index; the error just reported
                // already rules out the controller.
                layer.defaultState = 0;
            }
        }
        if (const JsonValue* any = fields_.Member(item, "anyState", JsonValue::Kind::Array, false)) {
            for (const JsonValue& transition : any->items()) ReadTransition(transition, layer, true, layer.anyState);
        }
    }

    void ReadState(const JsonValue& item, const AnimatorLayerDef& layer, AnimatorStateDef& state) {
        fields_.CheckKeys(item, {"name", "clip", "speed", "transitions"});
        fields_.Number(item, "speed", state.speed, false, 0.0f, 100.0f);
        // A state may do without a clip: when "clip" is missing or empty, the resolver is not
        // called and no error is reported.
        if (fields_.String(item, "clip", state.clipPath, false) && !state.clipPath.empty()) {
            std::string error;
            state.clip = clips_(state.clipPath, error);
            if (!state.clip) fields_.Error(item.Find("clip")->line(), "cannot load clip \"" + state.clipPath + "\": " + error);
        }
        if (const JsonValue* list = fields_.Member(item, "transitions", JsonValue::Kind::Array, false)) {
            for (const JsonValue& transition : list->items()) {
                ReadTransition(transition, layer, false, state.transitions);
            }
        }
    }

    // Reads one transition and appends it to out, which is the list of a state or the any-state
    // list of the layer. Only a transition without a single error is appended. The flag
    // fromAnyState selects the allowed members: "exitTime" for transitions of a state,
    // "canTransitionToSelf" for those from any state.
    void ReadTransition(const JsonValue& item, const AnimatorLayerDef& layer, bool fromAnyState,
                        std::vector<AnimatorTransition>& out) {
        if (!item.isObject()) {
            fields_.Error(item.line(), "a transition must be an object");
            return;
        }
        if (fromAnyState) {
            fields_.CheckKeys(item, {"to", "when", "duration", "offset", "canTransitionToSelf"});
        } else {
            fields_.CheckKeys(item, {"to", "when", "exitTime", "duration", "offset"});
        }
        AnimatorTransition transition;
        std::string to;
        bool ok = fields_.String(item, "to", to, true);
        if (ok) {
            transition.destination = FindState(layer, to);
            if (transition.destination < 0) {
                fields_.Error(item.Find("to")->line(), "no state \"" + to + "\" in the layer");
                ok = false;
            }
        }
        // Number stands left of && so that it still runs after an unknown destination and all
        // faults of the transition are reported together.
        ok = fields_.Number(item, "duration", transition.duration, false, 0.0f, kMaxSeconds) && ok;
        ok = fields_.Number(item, "offset", transition.offset, false, 0.0f, 1.0f) && ok;
        // Presence decides whether there is an exit time, since 0 lies in the allowed range and
        // cannot mean "none". The value counts cycles of the state: 1 is the end of the first,
        // 2.25 a quarter into the third.
        if (!fromAnyState && item.Find("exitTime")) {
            transition.hasExitTime = fields_.Number(item, "exitTime", transition.exitTime, true, 0.0f, 1000.0f);
            ok = transition.hasExitTime && ok;
        }
        if (fromAnyState) ok = fields_.Bool(item, "canTransitionToSelf", transition.canTransitionToSelf, false) && ok;
        if (const JsonValue* when = fields_.Member(item, "when", JsonValue::Kind::Array, false)) {
            for (const JsonValue& condition : when->items()) ok = ReadCondition(condition, transition) && ok;
        }
        // Tests ok first, because a condition that failed to read also leaves the list empty and
        // would cause a second, misleading error. An any-state transition never gets an exit time
        // above, so it cannot pass without a condition.
        if (ok && transition.conditions.empty() && !transition.hasExitTime) {
            fields_.Error(item.line(), fromAnyState ? "an any-state transition needs a condition"
                                                    : "a transition needs a condition or an exit time");
            ok = false;
        }
        if (ok) out.push_back(std::move(transition));
    }

    // Resolves the parameter's name to its index, then checks mode and threshold against its type.
    // For a float "Speed" with mode "greater" and threshold 5, ModeFits accepts Greater and 5 is
    // stored; the same condition with "equals" is refused. The condition is added only when every
    // check has passed.
    bool ReadCondition(const JsonValue& item, AnimatorTransition& transition) {
        if (!item.isObject()) {
            fields_.Error(item.line(), "a condition must be an object");
            return false;
        }
        fields_.CheckKeys(item, {"parameter", "mode", "threshold"});
        std::string name;
        if (!fields_.String(item, "parameter", name, true)) return false;
        AnimatorCondition condition;
        condition.parameter = controller_.FindParameter(AnimatorStringToHash(name));
        if (condition.parameter < 0) {
            fields_.Error(item.Find("parameter")->line(), "no parameter \"" + name + "\"");
            return false;
        }
        const AnimatorParameterType type = controller_.parameters[static_cast<size_t>(condition.parameter)].type;
        // The default suits triggers and bools. An int or float condition that leaves out its mode
        // fails in ModeFits, so it has to state one.
        std::string mode = "if";
        if (!fields_.String(item, "mode", mode, false)) return false;
        bool known = false;
        for (const auto& entry : kModes) {
            if (mode == entry.name) {
                condition.mode = entry.mode;
                known = true;
            }
        }
        // An unknown name leaves condition.mode without a value from the file, so known is tested
        // before the mode is looked at.
        if (!known || !ModeFits(type, condition.mode)) {
            fields_.Error(item.line(), "mode \"" + mode + "\" does not fit parameter \"" + name + "\"");
            return false;
        }
        const bool needsThreshold = type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
        if (needsThreshold && !fields_.Number(item, "threshold", condition.threshold, true, -1e30f, 1e30f)) return false;
        // A threshold that would have no effect is an error instead of being ignored.
        if (!needsThreshold && item.Find("threshold")) {
            fields_.Error(item.Find("threshold")->line(), "a trigger or bool condition has no threshold");
            return false;
        }
        transition.conditions.push_back(condition);
        return true;
    }

    // Returns the state's index in this layer, or -1 when there is none. Names are unique within a
    // layer, so the first match is the only one.
    static int FindState(const AnimatorLayerDef& layer, const std::string& name) {
        for (size_t i = 0; i < layer.states.size(); ++i) {
            if (layer.states[i].name == name) return static_cast<int>(i);
        }
        return -1;
    }

    JsonFields& fields_;
    const ClipResolver& clips_;
    AnimatorController& controller_;
};

}  // namespace

std::shared_ptr<AnimatorController> ParseAnimatorController(const std::string& text, const std::string& file,
                                                            const ClipResolver& clips,
                                                            std::vector<std::string>& errors) {
    JsonFields fields(file, errors);
    const size_t before = errors.size();
    auto root = fields.ParseObject(text, "controller");
    if (!root) return nullptr;
    fields.CheckKeys(*root, {"parameters", "layers"});
    auto controller = std::make_shared<AnimatorController>();
    controller->path = file;
    ControllerReader reader(fields, clips, *controller);
    // Parameters are optional. Without them every condition fails its lookup, which leaves only
    // transitions by exit time.
    if (const JsonValue* parameters = fields.Member(*root, "parameters", JsonValue::Kind::Array, false)) {
        reader.ReadParameters(*parameters);
    }
    if (const JsonValue* layers = fields.Member(*root, "layers", JsonValue::Kind::Array, true)) {
        reader.ReadLayers(*layers);
    }
    if (errors.size() != before) return nullptr;
    return controller;
}

}  // namespace brakmoor
