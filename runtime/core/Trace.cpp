/*
 * Routes each kind of message to its own process-wide sink, a function-local static built on first
 * use, and drops the text while that sink is empty.
 */
#include "runtime/core/Trace.h"

namespace rt {

namespace {
Trace::Sink& debugSink() {
    static Trace::Sink sink;
    return sink;
}
Trace::Sink& traceSink() {
    static Trace::Sink sink;
    return sink;
}
Trace::Sink& errorSink() {
    static Trace::Sink sink;
    return sink;
}
}  // namespace

void Trace::debug(std::string_view text) {
    if (debugSink()) debugSink()(text);
}
void Trace::trace(std::string_view text) {
    if (traceSink()) traceSink()(text);
}
void Trace::error(std::string_view text) {
    if (errorSink()) errorSink()(text);
}
void Trace::setDebugSink(Sink sink) { debugSink() = std::move(sink); }
void Trace::setTraceSink(Sink sink) { traceSink() = std::move(sink); }
void Trace::setErrorSink(Sink sink) { errorSink() = std::move(sink); }

// Takes the place of whatever sinks were installed. The lambdas hold this, so the destructor must
// empty the sinks before the strings they append to are gone.
TraceCapture::TraceCapture() {
    Trace::setDebugSink([this](std::string_view t) { debug_.append(t).append("\n"); });
    Trace::setTraceSink([this](std::string_view t) { trace_.append(t).append("\n"); });
    Trace::setErrorSink([this](std::string_view t) { error_.append(t).append("\n"); });
}
TraceCapture::~TraceCapture() {
    Trace::setDebugSink({});
    Trace::setTraceSink({});
    Trace::setErrorSink({});
}
// Each message ends in a newline, so a needle can span two messages only if it includes that
// newline.
bool TraceCapture::contains(std::string_view needle) const {
    return debug_.find(needle) != std::string::npos || trace_.find(needle) != std::string::npos ||
           error_.find(needle) != std::string::npos;
}

}  // namespace rt
