/*
 * Declares a thin A/B-test front that stores no results of its own: its requests go to the class
 * state, which holds the wrapper.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "runtime/dynamic/Value.h"

namespace qvgameapi {

class QVGameAPIClassState;

// The wrapper's A/B-test service, reached only by calls of the wrapper's members by name.
class InsightsAPI {
public:
    explicit InsightsAPI(std::weak_ptr<QVGameAPIClassState> classState) : classState_(std::move(classState)) {}

    void init(const std::string& first, const std::string& second);
    void loadAB(const std::string& test);
    void recordEvent(const std::string& event);
    bool isABLoaded(const std::string& test);
    std::optional<std::string> getABVariable(const std::string& test, const std::string& variable,
                                             const std::string& fallback = "");

private:
    rt::Value call(const char* name, rt::ValueList args);
    // Weak because the class state owns this object; a shared pointer here would form a cycle and
    // neither would be freed.
    std::weak_ptr<QVGameAPIClassState> classState_;
};

}  // namespace qvgameapi
