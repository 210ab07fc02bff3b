/*
 * Turns the command line into one run and its exit status: 2 for bad arguments, 0 after printing
 * help, otherwise the runner's result.
 */
#include <iostream>

#include "app/AppOptions.h"
#include "app/AppRunner.h"

int main(int argc, char** argv) {
    wob::ParsedOptions parsed = wob::parseAppOptions(argc, argv);
    if (!parsed.ok()) {
        std::cerr << "wobbleton: " << parsed.error << "\n\n" << wob::usageText();
        return 2;
    }
    if (parsed.options.help) {
        std::cout << wob::usageText();
        return 0;
    }
    wob::AppRunner runner(parsed.options, std::cerr);
    return runner.run();
}
