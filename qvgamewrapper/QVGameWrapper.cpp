#include "qvgamewrapper/QVGameWrapper.h"

#include <utility>

namespace qvgamewrapper {
namespace {
QVGameWrapper::DebugObserver& debugObserver() {
    static QVGameWrapper::DebugObserver observer;
    return observer;
}
}  // namespace

void QVGameWrapper::setDebugObserver(DebugObserver observer) { debugObserver() = std::move(observer); }

void QVGameWrapper::textDebug(const std::string& text) {
    if (debugObserver()) debugObserver()(text);
}

}  // namespace qvgamewrapper
