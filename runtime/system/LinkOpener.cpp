/*
 * Checks a link, starts the opener program with it and reports whether that program started, not
 * whether the link opened.
 */
#include "runtime/system/LinkOpener.h"

#include "runtime/core/Trace.h"
#include "runtime/system/Process.h"

namespace rt {

bool DesktopLinkOpener::open(const std::string& url) {
    if (url.empty() || url.front() == '-' || url.find_first_of("\r\n") != std::string::npos ||
        url.find('\0') != std::string::npos) {
        Trace::debug("Refused to open the link: " + url);
        return false;
    }
    std::string error;
    const int pid = spawnProcess({program_, url}, &error);
    if (pid < 0) {
        Trace::debug(error);
        return false;
    }
    // Nobody waits for the opener, so it is reaped in the background and leaves no zombie.
    detachProcess(pid);
    return true;
}

}  // namespace rt
