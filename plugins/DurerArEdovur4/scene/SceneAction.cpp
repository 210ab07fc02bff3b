/*
 * Turns scripted actions into changes of a scene maker. supply() registers one factory per
 * operation; at run time execute() hands over to run(), which finds the scene, takes its topmost
 * piece and switches on the operation. The piece's fields are changed directly and maker->update()
 * then redraws the canvas, so a change shows only after that call. Most of the argument layout is
 * shared: scene in slot 0, a word in slot 1, an amount in slot 2.
 */
#include "plugins/DurerArEdovur4/scene/SceneAction.h"

#include <cmath>

#include "engine/Convert.h"
#include "engine/functions/Functions.h"
#include "engine/functions/Slots.h"
#include "engine/menus/ItemBase.h"
#include "plugins/DurerArEdovur4/DollSystem.h"
#include "plugins/DurerArEdovur4/MainGameDisplay.h"
#include "plugins/DurerArEdovur4/Setup.h"
#include "plugins/DurerArEdovur4/scene/SceneMaker.h"

namespace lumora::dressup {

namespace {

// supply() registers just what stands here, so a new Operation needs an entry in this list as well
// as a case in keyWord() and in run().
constexpr SceneAction::Operation kAll[] = {
    SceneAction::Operation::NextBackground, SceneAction::Operation::AddDoll,    SceneAction::Operation::Move,
    SceneAction::Operation::Rotate,         SceneAction::Operation::Resize,     SceneAction::Operation::Flip,
    SceneAction::Operation::RemoveLast,     SceneAction::Operation::ClearScene, SceneAction::Operation::ImageUnderlay,
};

}  // namespace

SceneAction::SceneAction(Operation operation, const std::string& key, std::string label, std::string englishCode)
    : DollFunction("ACTION", key, std::move(label), std::move(englishCode), "ACTION"), operation_(operation) {}

const char* SceneAction::keyWord(Operation operation) {
    switch (operation) {
        case Operation::NextBackground: return "sceneMakerNextBackground";
        case Operation::AddDoll: return "sceneMakerAddDoll";
        case Operation::Move: return "sceneMakerMove";
        case Operation::Rotate: return "sceneMakerRotate";
        case Operation::Resize: return "sceneMakerResize";
        case Operation::Flip: return "sceneMakerFlip";
        case Operation::RemoveLast: return "sceneMakerRemoveLast";
        case Operation::ClearScene: return "sceneMakerClearScene";
        case Operation::ImageUnderlay: return "sceneMakerImageUnderlay";
    }
    return "";
}

void SceneAction::supply() {
    // The factory captures the operation by value because it is called after this loop has ended,
    // once for each key it has to build.
    for (Operation operation : kAll)
        Setup::provideFunction(keyWord(operation),
                               [operation](const std::string& key, const std::string& label, const std::string& code) {
                                   return Functions::create<SceneAction>(operation, key, label, code);
                               });
}

// Gives null when the slot has no node, the node is no item, or the item is of another class;
// dynamic_cast accepts a null pointer, so the three cases need no separate tests.
SceneMaker* SceneAction::scene(const Arguments& arguments, size_t slot) {
    VariableBase* node = Slots::node(arguments, slot);
    ItemBase* item = node ? node->asItem() : nullptr;
    return dynamic_cast<SceneMaker*>(item);
}

bool SceneAction::execute(VariableBase*, const Arguments& arguments) { return run(arguments); }

// The result does not tell whether the scene changed: Move, Rotate, AddDoll and ImageUnderlay
// return false even after doing their work, while RemoveLast and ClearScene return true even on an
// empty scene.
bool SceneAction::run(const Arguments& arguments) const {
    // AddDoll has its arguments the other way round: the doll id is in slot 0 and the scene in
    // slot 1.
    const size_t sceneSlot = operation_ == Operation::AddDoll ? 1 : 0;
    SceneMaker* maker = scene(arguments, sceneSlot);
    if (!maker) return false;
    // This points into maker->pieces, so it must not be used after a piece is added or removed.
    // The cases that use it only change fields and redraw, which leaves the vector alone.
    SceneDoll* last = maker->lastPiece();
    // Only Move, Rotate, Resize and Flip use this as a word; for AddDoll and ImageUnderlay slot 1
    // holds the scene or the doll item.
    const std::string word = Slots::text(arguments, 1);
    switch (operation_) {
        case Operation::NextBackground: return SceneMaker::nextBackground(*maker);
        case Operation::AddDoll: {
            if (!Slots::node(arguments, 0)) return false;
            if (MainGameDisplay* doll = DollSystem::getDoll(Slots::integer(arguments, 0))) maker->addDoll(*doll);
            return false;
        }
        case Operation::Move: {
            if (!Slots::filled(arguments, 3)) return false;
            const double amount = Slots::real(arguments, 2);
            // With no piece, or with an unknown word, nothing moves but the redraw below still
            // runs; Resize and Flip instead return early when there is no piece.
            if (last) {
                if (word == "left") last->position.x -= amount;
                else if (word == "right") last->position.x += amount;
                else if (word == "up") last->position.y -= amount;
                else if (word == "down") last->position.y += amount;
            }
            maker->update();
            return false;
        }
        case Operation::Rotate: {
            if (!Slots::filled(arguments, 3)) return false;
            const double amount = Slots::real(arguments, 2);
            if (last && (word == "clockwise" || word == "counter-clockwise")) {
                const double turned = word == "clockwise" ? last->rotation + amount : last->rotation - amount;
                // An amount that is not a number sets the rotation back to 0 instead of reaching
                // the integer conversion. The sum is not wrapped: 350 turned clockwise by 20 is
                // stored as 370, which draws like 10.
                last->rotation = std::isnan(amount) ? 0 : Convert::toInt(turned);
            }
            maker->update();
            return false;
        }
        case Operation::Resize: {
            if (!Slots::filled(arguments, 3)) return false;
            if (!last) return false;
            const double amount = Slots::real(arguments, 2);
            if (word == "bigger") {
                last->size += amount;
                // Growth stops at the composed picture's own size: 0.9 made bigger by 0.3 gives
                // 1.2 and is stored as 1.
                if (last->size > 1) last->size = 1;
            } else if (word == "smaller") {
                last->size -= amount;
                // Draw skips a piece whose size is not above 0, so shrinking past zero leaves a
                // tiny piece that can grow again: 0.3 made smaller by 0.5 becomes 0.01.
                if (last->size <= 0) last->size = 0.01;
            }
            maker->update();
            return true;
        }
        case Operation::Flip: {
            if (!Slots::filled(arguments, 2)) return false;
            if (!last) return false;
            if (word == "horizontally") last->flippedHorizontally = !last->flippedHorizontally;
            else if (word == "vertically") last->flippedVertically = !last->flippedVertically;
            maker->update();
            return true;
        }
        case Operation::RemoveLast:
            // The test is needed because pop_back on an empty vector is undefined behaviour.
            if (!maker->pieces.empty()) maker->pieces.pop_back();
            maker->update();
            return true;
        case Operation::ClearScene:
            maker->pieces.clear();
            maker->update();
            return true;
        case Operation::ImageUnderlay: {
            VariableBase* node = Slots::node(arguments, 1);
            auto* doll = dynamic_cast<MainGameDisplay*>(node ? node->asItem() : nullptr);
            if (doll) maker->imageUnderlay(*doll);
            return false;
        }
    }
    return false;
}

}  // namespace lumora::dressup
