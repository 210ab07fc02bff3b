/*
 * Settles on one id string and holds it in a function-local state, so the network and the file are
 * consulted at most once until a reset. A hardware address is used as it is and is not written to
 * the file. Only the other path reads the kept text, or joins random pieces into a new id and
 * stores it.
 */
#include "services/wrappertools/LocalUniqueId.h"

#include <charconv>
#include <optional>

#include "runtime/core/EventLoop.h"
#include "runtime/core/Trace.h"
#include "runtime/storage/AppFolders.h"
#include "runtime/system/SystemPorts.h"

namespace services {

namespace {
struct State {
    std::optional<std::string> id;
    std::shared_ptr<rt::RandomSource> random;
};

State& state() {
    static State s;
    return s;
}

// The source set for tests, else the run's own (so a repeated headless run writes the same id).
rt::RandomSource& random() {
    auto& r = state().random;
    if (r) return *r;
    // The loop's source is returned without being stored, so a later call follows the loop that is
    // current then; only the fallback made below is kept.
    if (rt::EventLoop* loop = rt::EventLoop::current()) return loop->random();
    r = std::make_shared<rt::DefaultRandom>();
    return *r;
}

std::optional<std::string> hardwareAddress() {
    rt::NetworkInfo& info = rt::SystemPorts::networkInfo();
    if (!info.supported()) return std::nullopt;
    for (const auto& iface : info.interfaces())
        if (iface.active && iface.parent.empty()) return iface.hardwareAddress;
    return std::nullopt;
}

// A random real in [0, 2^32) in plain decimal, its "." turned into "-".
std::string randomPiece() {
    // A draw of 0.5 gives "2147483648" with no dot to replace, and 0.1 gives "429496729-6".
    const double value = random().next() * 4294967296.0;
    char buf[400];
    auto end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed).ptr;
    std::string text(buf, end);
    if (auto dot = text.find('.'); dot != std::string::npos) text[dot] = '-';
    return text;
}

std::string keptOrNewId() {
    rt::FileStore store = rt::AppFolders::current().storageFiles();
    if (auto kept = store.readText(LocalUniqueId::kFileName)) {
        if (kept->size() > 2 && kept->size() <= LocalUniqueId::kMaxKeptLength) return *kept;
    }
    std::string id;
    while (id.size() < LocalUniqueId::kMinLength) id += randomPiece();
    // A failed write does not fail the caller: the id still serves this run.
    if (!store.writeText(LocalUniqueId::kFileName, id))
        rt::Trace::trace("[WrapperTools] The local unique id could not be kept: " + store.lastError());
    return id;
}
}  // namespace

std::string LocalUniqueId::get() {
    auto& s = state();
    if (!s.id) {
        if (auto address = hardwareAddress())
            s.id = *address;
        else
            s.id = keptOrNewId();
    }
    return *s.id;
}

void LocalUniqueId::setRandomSource(std::shared_ptr<rt::RandomSource> random) { state().random = std::move(random); }

void LocalUniqueId::reset() { state() = State{}; }

}  // namespace services
