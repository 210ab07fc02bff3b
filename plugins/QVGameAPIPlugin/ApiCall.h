#pragma once
#include <functional>
#include <string>

namespace lumora::bridge {

// A call from the bridge into the wrapper API. When the game module has quit, nothing is
// called; when the API raises its error (not created, disposed, not ready), the error ends
// only this call: it is written to the trace with what was asked, and the caller's trigger
// run goes on.
class ApiCall {
public:
    // True when fn ran to its end.
    static bool run(const std::string& what, const std::function<void()>& fn);
};

}  // namespace lumora::bridge
