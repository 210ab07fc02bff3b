#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace rt {

// Debug, trace and error output. The sinks do nothing until someone installs one: the
// application writes errors to stderr always and debug and trace output with --verbose; tests
// capture them. Errors are what the user must hear about without asking: a file of the module
// that cannot be read, a save that cannot be written.
class Trace {
public:
    using Sink = std::function<void(std::string_view)>;
    static void debug(std::string_view text);
    static void trace(std::string_view text);
    static void error(std::string_view text);
    static void setDebugSink(Sink sink);
    static void setTraceSink(Sink sink);
    static void setErrorSink(Sink sink);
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
    const std::string& errorText() const { return error_; }
    // Whether any of the three outputs holds the text.
    bool contains(std::string_view needle) const;

private:
    std::string debug_;
    std::string trace_;
    std::string error_;
};

}  // namespace rt
