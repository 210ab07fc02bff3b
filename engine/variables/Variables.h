#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "engine/EngineContext.h"
#include "engine/variables/VariableBase.h"

namespace lumora {

// Every node ever created, in creation order, and the engine's ownership of them.
class Variables {
public:
    // Makes a node owned by the engine; it is in the list from the start of its construction.
    template <class T, class... Args>
    static T* make(Args&&... args) {
        auto node = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = node.get();
        EngineContext::current().arena.push_back(std::move(node));
        return raw;
    }
    // The list itself; it grows while it is walked, so walk it by index and re-read the size.
    static std::vector<VariableBase*>& list() { return EngineContext::current().variables; }
    static size_t size() { return list().size(); }
    static VariableBase* at(size_t index) { return index < size() ? list()[index] : nullptr; }
};

}  // namespace lumora
