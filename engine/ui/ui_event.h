#pragma once
// An event of a UI control (a button's click, a slider's value change) bound in data to
// named methods of scene objects, plus listeners added from code:
//
//   "onClick": [{"target": "@Screens/GamePlay", "method": "ButtonClick"}]
//
// Each binding calls the first component of the target object whose type registers
// the method (or the component of type "component" when given), with the event's
// argument (the button for clicks, the value for sliders) unless the binding gives its
// own "argument" (bool, number or text). Calls go to the target even when it is
// inactive: a binding made in data holds whatever state the target is in.

#include "engine/core/message_arg.h"
#include "engine/core/ref.h"
#include "engine/data/field_traits.h"

#include <functional>
#include <string>
#include <vector>

namespace brakmoor {

class Component;
class GameObject;
struct MethodInfo;

struct UiEventBinding {
    enum class ArgumentKind { Dynamic, Bool, Number, Text };

    Ref<GameObject> target;
    std::string method;
    std::string component;  // type name; empty: the first component with the method
    ArgumentKind argumentKind = ArgumentKind::Dynamic;
    double number = 0;
    std::string text;

    // Resolved on first call, again when the component goes.
    Ref<Component> resolved;
    const MethodInfo* resolvedMethod = nullptr;
    bool warned = false;
};

class UiEvent {
public:
    using Listener = std::function<void(const MessageArg&)>;

    void Invoke(const MessageArg& argument);
    void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    void AddBinding(Ref<GameObject> target, std::string method);

    std::vector<UiEventBinding>& bindings() { return bindings_; }
    const std::vector<UiEventBinding>& bindings() const { return bindings_; }
    size_t listenerCount() const { return listeners_.size(); }

private:
    bool Resolve(UiEventBinding& binding);
    std::vector<UiEventBinding> bindings_;
    std::vector<Listener> listeners_;
};

// A list of bindings in data; listeners added from code are not copied by Instantiate.
template <>
struct FieldTraits<UiEvent> {
    static bool Load(const JsonValue& value, UiEvent& out, LoadContext& context);
    static void Copy(const UiEvent& from, UiEvent& to, const CloneContext& context);
};

}  // namespace brakmoor
