/*
 * Keeps a process-wide table of owners, with the current one in it, and runs callbacks on their
 * behalf. runGuarded() switches the current owner through OwnerScope, and routes what the callback
 * throws to reportError(), which picks the handler. Killing an owner marks its record dead and
 * runs its hooks, but leaves the record in the table, so its name and error handler can still be
 * found.
 */
#include "runtime/core/Owner.h"

#include <exception>
#include <stdexcept>
#include <unordered_map>

#include "runtime/core/CodedError.h"
#include "runtime/core/Trace.h"
#include <vector>

namespace rt {

namespace {
struct OwnerRecord {
    std::string name;
    bool alive = true;
    std::vector<std::function<void()>> onKill;
    Owners::ErrorHandler onError;
};

struct OwnerTable {
    std::unordered_map<OwnerId, OwnerRecord> records;
    OwnerId next = 1;
    OwnerId current = kSystemOwner;
    Owners::ErrorHandler systemOnError;
};

OwnerTable& table() {
    // Built on first use, so it is ready even for owners created during static initialisation.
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
    // Marked dead before the hooks run: a hook that kills the same owner again returns early, and
    // one that calls onKill() for it has its function run at once.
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

void Owners::setErrorHandler(OwnerId id, ErrorHandler handler) {
    auto& t = table();
    if (id == kSystemOwner) {
        t.systemOnError = std::move(handler);
        return;
    }
    auto it = t.records.find(id);
    if (it != t.records.end()) it->second.onError = std::move(handler);
}

void Owners::reportError(OwnerId id, const std::string& message, int errorId) {
    auto& t = table();
    // A copy, so the handler may replace itself while it runs.
    ErrorHandler handler = t.systemOnError;
    if (id != kSystemOwner) {
        auto it = t.records.find(id);
        // An owner without a handler does not fall back to the system's; its error goes to the
        // debug output below.
        handler = it != t.records.end() ? it->second.onError : ErrorHandler{};
    }
    if (handler) {
        handler(message, errorId);
        return;
    }
    Trace::debug("Uncaught error in " + Owners::name(id) + ": " + message);
}

namespace {
int errorIdOf(const std::exception& e) {
    // Finds the id even though the error was caught as a plain std::exception; other errors report
    // 0.
    auto* coded = dynamic_cast<const CodedError*>(&e);
    return coded ? coded->errorId() : 0;
}
}  // namespace

void Owners::runGuarded(OwnerId id, const std::function<void()>& fn) {
    // Outside the try block, so error handlers also run as this owner and work they start is
    // tagged with it.
    OwnerScope scope(id);
    try {
        fn();
    } catch (const std::exception& e) {
        reportError(id, e.what(), errorIdOf(e));
    } catch (...) {
        reportError(id, "unknown error", 0);
    }
}

// Saving the previous owner lets scopes nest: owner 5 run from within owner 2 hands back to 2,
// also when an exception ends the scope.
OwnerScope::OwnerScope(OwnerId id) : previous_(table().current) { table().current = id; }
OwnerScope::~OwnerScope() { table().current = previous_; }

}  // namespace rt
