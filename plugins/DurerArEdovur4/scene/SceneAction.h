#pragma once
#include <string>

#include "plugins/DurerArEdovur4/DollFunction.h"

namespace lumora::dressup {

class SceneMaker;

// The nine scene actions. Each takes the scene maker item itself (not through a variable that
// stands for it); a missing argument or a scene argument that is no scene maker does nothing
// and gives false.
class SceneAction : public DollFunction {
public:
    enum class Operation { NextBackground, AddDoll, Move, Rotate, Resize, Flip, RemoveLast, ClearScene, ImageUnderlay };

    SceneAction(Operation operation, const std::string& key, std::string label, std::string englishCode);
    bool execute(VariableBase* node, const Arguments& arguments) override;

    // The operation's key word after the plug-in's prefix ("sceneMakerMove").
    static const char* keyWord(Operation operation);
    // Has the dress-up plug-in build the nine actions at each after-preloader step.
    static void supply();

    // The scene argument of that slot, or none.
    static SceneMaker* scene(const Arguments& arguments, size_t slot);

private:
    bool run(const Arguments& arguments) const;
    Operation operation_;
};

}  // namespace lumora::dressup
