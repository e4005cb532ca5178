#pragma once
// Runs scenario files: small scripts that drive the headless app as a person would.

#include <ostream>
#include <string>
#include <vector>

namespace scenario {

struct Outcome {
    bool passed = true;
    // One line per failed check: file, line, what was expected, what was found.
    std::vector<std::string> failures;
};

// Runs the scenario text; `file` names it in failure lines; `dump` output goes to out.
Outcome run(const std::string& file, const std::string& text, std::ostream& out);

// Splits one line into words: spaces separate, double quotes group, \" and \\ escape.
// Returns false on an unterminated quote.
bool split_words(const std::string& line, std::vector<std::string>& words);

}  // namespace scenario
