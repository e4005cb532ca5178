#pragma once
// Named values a translated text is filled with ("REMOVE WRONG · {price}").

#include <string>
#include <variant>
#include <vector>

namespace ui {

struct TextArg {
    std::string name;
    // A whole number, written the language's way and picking plural forms, or words.
    std::variant<long long, std::string> value;

    TextArg(std::string name, long long number) : name(std::move(name)), value(number) {}
    TextArg(std::string name, int number) : name(std::move(name)), value(number) {}
    TextArg(std::string name, std::string words) : name(std::move(name)), value(std::move(words)) {}
};

using TextArgs = std::vector<TextArg>;

}  // namespace ui
