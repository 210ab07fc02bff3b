#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "qvgamewrapper/seams/Seam.h"

namespace qvgamewrapper::seams {

// The test console of testing contexts: a log area and one button per command.
class ITestHarness {
public:
    struct Command {
        std::string label;
        std::function<void()> run;
    };

    virtual ~ITestHarness() = default;
    virtual void createConsole(std::vector<Command> commands) = 0;
    // A new line of the log area; any level but 0 marks it as an error.
    virtual void log(const std::string& text, int level) = 0;
    virtual void dispose() = 0;
};

class ITestHarnessFactory {
public:
    virtual ~ITestHarnessFactory() = default;
    // None when no console can be made.
    virtual std::shared_ptr<ITestHarness> create() = 0;
};

using TestHarnessSeam = Seam<ITestHarnessFactory>;

}  // namespace qvgamewrapper::seams
