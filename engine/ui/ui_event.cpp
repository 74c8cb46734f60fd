/*
 * Calls the methods and listeners tied to a UI event, and loads and copies its bindings as data. A
 * binding names its target's method as text; Invoke has Resolve turn that into a component and a
 * method entry, which stay cached in the binding for later events. Bindings run first, each with
 * the event's argument or its own fixed one, then the listeners. Load and Copy leave the cached
 * part empty, so such a binding is looked up at its next event.
 */
#include "engine/ui/ui_event.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"

namespace brakmoor {

// The new binding keeps the Dynamic kind and an empty component, so it hands the event's argument
// to the first component with the method. The name is not checked here; a wrong one shows up as a
// warning from Invoke.
void UiEvent::AddBinding(Ref<GameObject> target, std::string method) {
    UiEventBinding binding;
    binding.target = target;
    binding.method = std::move(method);
    bindings_.push_back(std::move(binding));
}

bool UiEvent::Resolve(UiEventBinding& binding) {
    GameObject* target = binding.target.Get();
    if (!target) return false;
    // The cached pair holds while the component exists and still sits on the target, so giving the
    // binding another target starts a new search. A changed method or component name alone does
    // not.
    if (Component* component = binding.resolved.Get(); component && component->gameObject() == target) return true;
    // Cleared before the search, so a failed one leaves nothing from an earlier match.
    binding.resolved = nullptr;
    binding.resolvedMethod = nullptr;
    // Components are tried by index, so when two have the method the earlier one wins, unless the
    // binding names a type.
    for (int i = 0; i < target->componentCount(); ++i) {
        Component* component = target->GetComponentAt(i);
        const TypeInfo& type = component->GetType();
        if (!binding.component.empty() && type.name() != binding.component) continue;
        if (const MethodInfo* method = type.FindMethod(binding.method)) {
            binding.resolved = component;
            binding.resolvedMethod = method;
            return true;
        }
    }
    return false;
}

void UiEvent::Invoke(const MessageArg& argument) {
    // Handlers may add bindings or listeners; those run from the next event on.
    const size_t bindingCount = bindings_.size();
    for (size_t i = 0; i < bindingCount && i < bindings_.size(); ++i) {
        UiEventBinding& binding = bindings_[i];
        if (!Resolve(binding)) {
            // A binding with no target is skipped without a message. Both warnings share the
            // warned flag, so an event that fires often does not fill the log.
            if (!binding.warned && binding.target) {
                Log::Warning("UI event: {} has no method {}{}{}", binding.target->name(), binding.method,
                             binding.component.empty() ? "" : " on ", binding.component);
                binding.warned = true;
            }
            continue;
        }
        // Starts again from the event's argument for each binding, so one binding's fixed argument
        // does not carry over to the next.
        MessageArg arg = argument;
        switch (binding.argumentKind) {
            case UiEventBinding::ArgumentKind::Dynamic: break;
            // Load keeps a bool as 1 or 0 in number; this turns it back into a bool.
            case UiEventBinding::ArgumentKind::Bool: arg = MessageArg(binding.number != 0); break;
            case UiEventBinding::ArgumentKind::Number: arg = MessageArg(binding.number); break;
            case UiEventBinding::ArgumentKind::Text: arg = MessageArg(std::string_view(binding.text)); break;
        }
        Component* component = binding.resolved.Get();
        const MethodResult result = binding.resolvedMethod->call(component, arg);
        if (result == MethodResult::WrongArgument && !binding.warned) {
            Log::Warning("UI event: {}.{} does not take this argument", component->GetType().name(), binding.method);
            binding.warned = true;
        }
    }
    // Listeners get the event's argument as it came, whatever fixed arguments the bindings have.
    const size_t listenerCount = listeners_.size();
    for (size_t i = 0; i < listenerCount && i < listeners_.size(); ++i) listeners_[i](argument);
}

// Replaces the bindings and leaves the listeners alone. Null means no bindings and succeeds;
// another non-array value fails with the list already emptied. A bad entry does not end the loop,
// so one load can find several errors.
bool FieldTraits<UiEvent>::Load(const JsonValue& value, UiEvent& out, LoadContext& context) {
    auto& bindings = out.bindings();
    bindings.clear();
    if (value.isNull()) return true;
    if (!field_detail::ExpectKind(value, JsonValue::Kind::Array, context)) return false;
    // Sized first: the deferred target references point into the elements.
    bindings.resize(value.items().size());
    bool ok = true;
    for (size_t i = 0; i < bindings.size(); ++i) {
        const JsonValue& item = value.items()[i];
        UiEventBinding& binding = bindings[i];
        if (!field_detail::ExpectKind(item, JsonValue::Kind::Object, context)) {
            ok = false;
            continue;
        }
        for (const auto& [key, member] : item.members()) {
            if (key == "target") {
                // The call stands before "&& ok" so that it still runs after an earlier error; the
                // other way round it would be skipped.
                ok = FieldTraits<Ref<GameObject>>::Load(member, binding.target, context) && ok;
            } else if (key == "method" || key == "component") {
                std::string& text = key == "method" ? binding.method : binding.component;
                ok = FieldTraits<std::string>::Load(member, text, context) && ok;
            } else if (key == "argument") {
                // Without this key the kind stays Dynamic. An argument of 5 sets Number and 5, and
                // Invoke then passes 5 whatever the event sent. Null is an error here, like a list
                // or an object.
                if (member.isBool()) {
                    binding.argumentKind = UiEventBinding::ArgumentKind::Bool;
                    binding.number = member.boolean() ? 1 : 0;
                } else if (member.isNumber()) {
                    binding.argumentKind = UiEventBinding::ArgumentKind::Number;
                    binding.number = member.number();
                } else if (member.isString()) {
                    binding.argumentKind = UiEventBinding::ArgumentKind::Text;
                    binding.text = member.string();
                } else {
                    context.Error(member.line(), "an event argument is a bool, a number or a text");
                    ok = false;
                }
            } else {
                context.Error(member.line(), "unknown event binding key \"" + key +
                                                 "\" (target, method, component, argument)");
                ok = false;
            }
        }
        if (binding.method.empty()) {
            context.Error(item.line(), "an event binding needs a \"method\"");
            ok = false;
        }
    }
    return ok;
}

void FieldTraits<UiEvent>::Copy(const UiEvent& from, UiEvent& to, const CloneContext& context) {
    auto& bindings = to.bindings();
    // Elements already in the destination survive the resize, so each field is written below, even
    // those at their defaults in the source.
    bindings.resize(from.bindings().size());
    for (size_t i = 0; i < bindings.size(); ++i) {
        const UiEventBinding& source = from.bindings()[i];
        UiEventBinding& copy = bindings[i];
        FieldTraits<Ref<GameObject>>::Copy(source.target, copy.target, context);
        copy.method = source.method;
        copy.component = source.component;
        copy.argumentKind = source.argumentKind;
        copy.number = source.number;
        copy.text = source.text;
        // The source's cached component sits on the source's target; the copy has to find the one
        // on its own target.
        copy.resolved = nullptr;
        copy.resolvedMethod = nullptr;
        copy.warned = false;
    }
}

}  // namespace brakmoor
