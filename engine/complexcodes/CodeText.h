#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace lumora {

// The pure text cuts of the complex-code notation: kind[key, arg, arg, ...].
class CodeText {
public:
    struct Command {
        std::string kind;  // text before the first "["
        std::string key;   // text after it, up to a second "[" if any
    };

    // The text before the first comma, or, without a comma, the whole text without its last
    // character.
    static std::string findCommandString(std::string_view code);
    // Everything after the first comma without the code's last character (taken to be the
    // closing "]", whatever it is), or empty without a comma. Nothing is trimmed.
    static std::string findVariablesString(std::string_view code);
    // Cuts a command text at "[" into kind word and key.
    static Command splitCommand(std::string_view command);
    // Cuts argument text into pieces at commas and around bracketed groups; each piece loses one
    // run of white space (the leading one, else the trailing one); empty pieces are dropped.
    static std::vector<std::string> splitVariables(std::string_view arguments);
    // How deeply the brackets of a code nest ("action[a, value[b]]" gives 2).
    static int nestingDepth(std::string_view code);
};

}  // namespace lumora
