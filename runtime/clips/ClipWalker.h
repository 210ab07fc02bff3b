#pragma once
#include <memory>
#include <string>
#include <vector>

namespace rt {

class DisplayObject;
class MovieClip;

// Finds a part of a clip by a path of child indexes or instance names.
class ClipWalker {
public:
    enum class Policy {
        // Only clips are stepped into: a child that is not a clip leaves the walk on the current
        // clip, and the next index applies to it again. The result is always a clip.
        ClipsOnly,
        // Every step goes into the child at its index, whatever it is; a step through something
        // that holds no children finds nothing.
        AnyChild,
    };

    // The part reached from `start`; null when an index is negative or beyond the children
    // of the object it applies to.
    static std::shared_ptr<DisplayObject> byIndexes(const std::shared_ptr<DisplayObject>& start,
                                                    const std::vector<int>& path, Policy policy);
    // Instance names, clips only: a name that names no clip child leaves the walk where it is.
    static std::shared_ptr<MovieClip> byNames(const std::shared_ptr<MovieClip>& start,
                                              const std::vector<std::string>& names);

    // "8,1" -> {8, 1}. Each piece is read as an integer the way the game reads numbers (white
    // space ignored, fractions cut toward zero, an empty or unreadable piece is 0).
    static std::vector<int> parseIndexPath(const std::string& text);
    static std::vector<std::string> parseNamePath(const std::string& text);
};

}  // namespace rt
