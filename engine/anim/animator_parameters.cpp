/*
 * Holds the live parameter values of one animator and tests transition conditions against them.
 * Conditions refer to parameters by index, so values_ keeps the controller's order, while lookups
 * by name go through hashes. A used trigger is cleared in two steps: Consume marks it and
 * ClearConsumed resets it after the layers are evaluated, so Holds still sees it as set in
 * between.
 */
#include "engine/anim/animator_parameters.h"

namespace brakmoor {

void AnimatorParameters::Reset(const AnimatorController* controller) {
    // Built aside because Get reads the old values_ during the loop. A float at 3 stays 3 under a
    // controller whose default is 1, but a parameter whose type changed takes the new default. A
    // trigger still set stays set.
    std::vector<Value> next;
    if (controller) {
        next.reserve(controller->parameters.size());
        for (const AnimatorParameterDef& def : controller->parameters) {
            Value value;
            value.hash = def.hash;
            value.type = def.type;
            value.floatValue = def.defaultFloat;
            value.intValue = def.defaultInt;
            value.boolValue = def.defaultBool;
            if (const Value* old = Get(def.hash); old && old->type == def.type) {
                value.floatValue = old->floatValue;
                value.intValue = old->intValue;
                value.boolValue = old->boolValue;
            }
            next.push_back(value);
        }
    }
    values_ = std::move(next);
}

int AnimatorParameters::Find(int hash) const {
    for (size_t i = 0; i < values_.size(); ++i) {
        if (values_[i].hash == hash) return static_cast<int>(i);
    }
    return -1;
}

AnimatorParameters::Value* AnimatorParameters::Get(int hash) {
    const int index = Find(hash);
    return index < 0 ? nullptr : &values_[static_cast<size_t>(index)];
}

bool AnimatorParameters::Holds(const AnimatorCondition& condition) const {
    if (condition.parameter < 0 || condition.parameter >= size()) return false;
    const Value& value = at(condition.parameter);
    switch (value.type) {
        case AnimatorParameterType::Trigger:
        case AnimatorParameterType::Bool:
            // Any mode but IfNot tests for true.
            return condition.mode == ConditionMode::IfNot ? !value.boolValue : value.boolValue;
        case AnimatorParameterType::Float:
            // Any mode but Greater tests as Less. With a threshold of 0.5, a value of exactly 0.5
            // passes neither.
            return condition.mode == ConditionMode::Greater ? value.floatValue > condition.threshold
                                                            : value.floatValue < condition.threshold;
        case AnimatorParameterType::Int: {
            const float number = static_cast<float>(value.intValue);
            switch (condition.mode) {
                case ConditionMode::Greater: return number > condition.threshold;
                case ConditionMode::Less: return number < condition.threshold;
                case ConditionMode::Equals: return number == condition.threshold;
                case ConditionMode::NotEqual: return number != condition.threshold;
                // If and IfNot never hold for an int.
                default: return false;
            }
        }
    }
    return false;
}

void AnimatorParameters::Consume(const std::vector<AnimatorCondition>& conditions) {
    for (const AnimatorCondition& condition : conditions) {
        if (condition.parameter < 0 || condition.parameter >= size()) continue;
        Value& value = values_[static_cast<size_t>(condition.parameter)];
        if (value.type == AnimatorParameterType::Trigger) value.consumed = true;
    }
}

void AnimatorParameters::ClearConsumed() {
    for (Value& value : values_) {
        if (!value.consumed) continue;
        value.consumed = false;
        value.boolValue = false;
    }
}

void AnimatorParameters::ClearTriggers() {
    for (Value& value : values_) {
        // Bools share boolValue with triggers, so the type check keeps them from being reset.
        if (value.type != AnimatorParameterType::Trigger) continue;
        value.consumed = false;
        value.boolValue = false;
    }
}

}  // namespace brakmoor
