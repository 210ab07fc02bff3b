#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace rt {

// Debug and trace output. Both sinks do nothing until someone installs one (the application
// writes them to stderr, tests capture them).
class Trace {
public:
    using Sink = std::function<void(std::string_view)>;
    static void debug(std::string_view text);
    static void trace(std::string_view text);
    static void setDebugSink(Sink sink);
    static void setTraceSink(Sink sink);
};

// Installs capturing sinks for the lifetime of the object, restoring silence afterwards.
class TraceCapture {
public:
    TraceCapture();
    ~TraceCapture();
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;
    const std::string& debugText() const { return debug_; }
    const std::string& traceText() const { return trace_; }
    bool contains(std::string_view needle) const;

private:
    std::string debug_;
    std::string trace_;
};

}  // namespace rt
