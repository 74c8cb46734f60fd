#pragma once
// The parameter values of one Animator, in the order of its controller's parameters.
// Triggers stay set until a transition uses them or they are reset.

#include "engine/anim/animator_controller.h"

#include <vector>

namespace brakmoor {

class AnimatorParameters {
public:
    struct Value {
        int hash = 0;
        AnimatorParameterType type = AnimatorParameterType::Trigger;
        float floatValue = 0;
        int intValue = 0;
        bool boolValue = false;  // bools and triggers
        bool consumed = false;   // a transition used this trigger during the current update
    };

    // Takes the controller's parameters with their defaults, keeping the value of every
    // parameter that was already here with the same name and type.
    void Reset(const AnimatorController* controller);

    int Find(int hash) const;
    Value* Get(int hash);
    const Value& at(int index) const { return values_[static_cast<size_t>(index)]; }
    int size() const { return static_cast<int>(values_.size()); }

    bool Holds(const AnimatorCondition& condition) const;
    // Marks the triggers of these conditions used; they clear in ClearConsumed, so every
    // layer of one update sees them.
    void Consume(const std::vector<AnimatorCondition>& conditions);
    void ClearConsumed();
    void ClearTriggers();

private:
    std::vector<Value> values_;
};

}  // namespace brakmoor
