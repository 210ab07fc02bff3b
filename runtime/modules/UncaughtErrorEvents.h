#pragma once
#include "runtime/events/EventDispatcher.h"

namespace rt {

// Where errors that module code did not catch are announced, as ErrorEvent::UNCAUGHT_ERROR
// events carrying the message (text), the error id (errorID) and a stack text (stackTrace).
// Each LoaderInfo has one for errors of its module, each Loader one for errors of the module
// it holds; a listener that calls preventDefault() marks the error handled, otherwise the
// runtime writes it to the trace output. An uncaught error never ends the application.
class UncaughtErrorEvents : public EventDispatcher {};

}  // namespace rt
