#pragma once
// What was found at a preference store's path.

#include <cstddef>
#include <string>

namespace brakmoor {

enum class StoreState {
    Missing,     // no file yet: a first start
    Ok,          // a valid store
    Damaged,     // not a store we can trust (moved aside when opened for writing)
    Unreadable,  // there, but cannot be read now (permissions, locked, I/O error)
};

struct StoreReport {
    StoreState state = StoreState::Missing;
    std::string detail;     // the cause, for Damaged and Unreadable
    std::string movedTo;    // where a damaged file went, when it was moved aside
    std::size_t keyCount = 0;
    // Rows that break the table's rule (written by another tool): the game skips them.
    std::size_t damagedRows = 0;
    std::string damagedKeys;  // their keys, escaped and quoted, for messages
    // A save was cut off: its journal rolls the store back when the game next opens it.
    bool interruptedSave = false;
};

}  // namespace brakmoor
