#include "shell/shipped_data.h"

namespace shell {

std::string read_shipped_text(platform::Assets& assets, const std::string& path) {
    auto text = assets.read(path);
    if (!text) throw ShippedDataError(path + ": missing or unreadable");
    return *text;
}

nlohmann::json read_shipped_object(platform::Assets& assets, const std::string& path) {
    std::string text = read_shipped_text(assets, path);
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw ShippedDataError(path + ": not valid JSON (" + e.what() + ")");
    }
    if (!j.is_object()) throw ShippedDataError(path + ": not a JSON object");
    return j;
}

}  // namespace shell
