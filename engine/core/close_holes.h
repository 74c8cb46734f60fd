#pragma once
// Lists that are walked while items leave them mark a leaver's place with a null (a hole)
// instead of erasing it; this closes the holes afterwards, in order, and tells each item
// its new place.

#include <cstddef>
#include <vector>

namespace brakmoor {

template <class T, class SetPlace>
void CloseHoles(std::vector<T*>& list, SetPlace setPlace) {
    size_t kept = 0;
    for (T* item : list) {
        if (!item) continue;
        setPlace(*item, static_cast<int>(kept));
        list[kept++] = item;
    }
    list.resize(kept);
}

}  // namespace brakmoor
