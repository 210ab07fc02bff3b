/*
 * Holds the process's one clipboard, made on first use; setSystem swaps it, so references from
 * system() must not be kept across that call.
 */
#include "runtime/text/Clipboard.h"

namespace rt {

namespace {
std::shared_ptr<Clipboard>& current() {
    static std::shared_ptr<Clipboard> clipboard = std::make_shared<MemoryClipboard>();
    return clipboard;
}
}  // namespace

Clipboard& Clipboard::system() { return *current(); }

void Clipboard::setSystem(std::shared_ptr<Clipboard> clipboard) {
    current() = clipboard ? std::move(clipboard) : std::make_shared<MemoryClipboard>();
}

}  // namespace rt
