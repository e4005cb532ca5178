#pragma once
// Builds a control tree from a layout file: {"settings": {...}, "styles": {...}, "root": {...}}.

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "platform/ui/control.h"

namespace ui {

struct LayoutError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Layout {
    std::unique_ptr<Control> root;
    nlohmann::json settings = nlohmann::json::object();
};

// Shared looks: named style classes and the default font of text controls.
struct Theme {
    nlohmann::json styles = nlohmann::json::object();
    std::string default_font_file;
    int default_font_size = 48;
    // What the renderer draws where a control names no colour of its own.
    struct Colors {
        Color bars{0, 0, 0, 255};  // the letterbox around the canvas
        Color label_text{255, 255, 255, 255};
        Color button_text{0, 0, 0, 255};
        Color button_face{255, 255, 255, 255};
    } colors;
    // Images whose path starts with one of these are pixel art: scaled with no smoothing.
    std::vector<std::string> pixel_art;
};

Theme parse_theme(const std::string& text);
// Gives the text of assets/layouts/<name>.json for a node {"include": "<name>"}, which
// stands for that file's root (the node's own keys override it, its children follow), and
// for "settings": {"include": "<name>"}, which puts that file's settings beneath.
using IncludeReader = std::function<std::string(const std::string& name)>;

// Throws LayoutError, naming the offending node, on anything it cannot build.
Layout parse_layout(const std::string& text, const Theme& theme, const IncludeReader& include = {});
// One node (and its children) from its JSON form; used for controls made at run time too.
std::unique_ptr<Control> build_control(
    const nlohmann::json& node, const Theme& theme,
    const nlohmann::json& local_styles = nlohmann::json::object());

}  // namespace ui
