// dovreth-check: vets the packaged content before it ships.
//   dovreth-check [--resources DIR] [--report] [--pbn FILE] [--strict]
#include <cstring>
#include <iostream>
#include "tools/check/ContentChecker.h"

int main(int argc, char** argv) {
    CheckerOptions options;
#ifdef DOVRETH_SOURCE_RESOURCES
    // Assigned before the arguments are read, so --resources overrides this build-time default.
    options.resources = DOVRETH_SOURCE_RESOURCES;
#endif
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // The bound check sends a trailing --resources with no value to the usage branch. The
        // value is taken unexamined: "--resources --strict" sets the folder to "--strict" and
        // leaves strict mode unset.
        if (arg == "--resources" && i + 1 < argc) {
            options.resources = argv[++i];
        } else if (arg == "--pbn" && i + 1 < argc) {
            options.pbnFile = argv[++i];
        } else if (arg == "--report") {
            options.report = true;
        } else if (arg == "--strict") {
            options.strict = true;
        } else {
            std::cerr << "usage: dovreth-check [--resources DIR] [--report] [--pbn FILE] [--strict]\n";
            // Exits before RunChecker, so one unknown argument means nothing is checked.
            return 2;
        }
    }
    return RunChecker(options, std::cout);
}
