#include "runtime/core/Owner.h"

#include <unordered_map>
#include <vector>

namespace rt {

namespace {
struct OwnerRecord {
    std::string name;
    bool alive = true;
    std::vector<std::function<void()>> onKill;
};

struct OwnerTable {
    std::unordered_map<OwnerId, OwnerRecord> records;
    OwnerId next = 1;
    OwnerId current = kSystemOwner;
};

OwnerTable& table() {
    static OwnerTable t;
    return t;
}
}  // namespace

OwnerId Owners::create(std::string name) {
    auto& t = table();
    OwnerId id = t.next++;
    t.records[id].name = std::move(name);
    return id;
}

void Owners::kill(OwnerId id) {
    if (id == kSystemOwner) return;
    auto& t = table();
    auto it = t.records.find(id);
    if (it == t.records.end() || !it->second.alive) return;
    it->second.alive = false;
    auto hooks = std::move(it->second.onKill);
    it->second.onKill.clear();
    for (auto& fn : hooks) fn();
}

bool Owners::alive(OwnerId id) {
    if (id == kSystemOwner) return true;
    auto& t = table();
    auto it = t.records.find(id);
    return it != t.records.end() && it->second.alive;
}

std::string Owners::name(OwnerId id) {
    if (id == kSystemOwner) return "system";
    auto& t = table();
    auto it = t.records.find(id);
    return it == t.records.end() ? std::string() : it->second.name;
}

OwnerId Owners::current() { return table().current; }

void Owners::onKill(OwnerId id, std::function<void()> fn) {
    if (id == kSystemOwner) return;
    auto& t = table();
    auto it = t.records.find(id);
    if (it == t.records.end() || !it->second.alive) {
        fn();
        return;
    }
    it->second.onKill.push_back(std::move(fn));
}

OwnerScope::OwnerScope(OwnerId id) : previous_(table().current) { table().current = id; }
OwnerScope::~OwnerScope() { table().current = previous_; }

}  // namespace rt
