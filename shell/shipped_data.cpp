#include "shell/shipped_data.h"

#include "progress/record_parse.h"

namespace shell {

std::string read_shipped_text(platform::Assets& assets, const std::string& path) {
    auto text = assets.read(path);
    if (!text) throw ShippedDataError(path + ": missing or unreadable");
    return *text;
}

nlohmann::json read_shipped_object(platform::Assets& assets, const std::string& path) {
    std::string text = read_shipped_text(assets, path);
    // The default record is read before the window opens: the fast parser, and the
    // library's own only to say what is wrong with a file that does not parse.
    nlohmann::json j = progress::RecordParser().parse(text);
    if (j.is_discarded()) {
        try {
            j = nlohmann::json::parse(text);
        } catch (const nlohmann::json::parse_error& e) {
            throw ShippedDataError(path + ": not valid JSON (" + e.what() + ")");
        }
    }
    if (!j.is_object()) throw ShippedDataError(path + ": not a JSON object");
    return j;
}

}  // namespace shell
