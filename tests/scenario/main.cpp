// scenario FILE...: runs each scenario file in a fresh headless app.

#include <fstream>
#include <iostream>
#include <sstream>

#include "tests/scenario/runner.h"

int main(int argc, char** argv) {
    int passed = 0, failed = 0;
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::cout << argv[i] << ": expected a readable file, found none\n";
            ++failed;
            continue;
        }
        std::stringstream text;
        text << in.rdbuf();
        auto outcome = scenario::run(argv[i], text.str(), std::cout);
        for (auto& f : outcome.failures)
            std::cout << f << "\n";
        (outcome.passed ? passed : failed) += 1;
    }
    std::cout << passed << " passed, " << failed << " failed\n";
    return failed == 0 && passed > 0 ? 0 : 1;
}
