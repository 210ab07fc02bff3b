#pragma once
#include <functional>
#include <string>

#include "qvgamewrapper/ui/ICommand.h"
#include "runtime/dynamic/Value.h"

namespace qvgamewrapper::ui {

// A command made of a label, a callback and the arguments it is called with, all fixed at
// construction. Each execution calls the callback with the arguments in list order (an empty
// list: no arguments); its result is ignored.
class InlineCommand final : public ICommand {
public:
    using Callback = std::function<void(const rt::ValueList& args)>;

    InlineCommand(std::string label, Callback fnCallback, rt::ValueList args = {})
        : label_(std::move(label)), fnCallback_(std::move(fnCallback)), args_(std::move(args)) {}

    std::string getLabel() const override { return label_; }
    void execute() override {
        if (fnCallback_) fnCallback_(args_);
    }
    const rt::ValueList& args() const { return args_; }

private:
    const std::string label_;
    const Callback fnCallback_;
    const rt::ValueList args_;
};

}  // namespace qvgamewrapper::ui
