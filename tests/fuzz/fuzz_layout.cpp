// Any text as a layout file: the loader refuses it with a LayoutError or builds a tree that
// the layout engine can place.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/ui/layout_engine.h"
#include "platform/ui/layout_loader.h"

namespace {

class Measurer : public ui::Measurer {
  public:
    ui::Vec2 text(const ui::Font& f, std::string_view t, float wrap) override {
        float w = 0.5f * static_cast<float>(f.size) * static_cast<float>(t.size());
        return {wrap > 0 && w > wrap ? wrap : w, 1.2f * static_cast<float>(f.size)};
    }
    ui::Vec2 image(const std::string&) override { return {64, 64}; }
};

const ui::Theme& theme() {
    static ui::Theme t = [] {
        std::ifstream in(QUIZ_SOURCE_DIR "/assets/layouts/theme.json");
        std::stringstream ss;
        ss << in.rdbuf();
        return ui::parse_theme(ss.str());
    }();
    return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    try {
        ui::Layout layout = ui::parse_layout(text, theme());
        Measurer m;
        ui::layout(*layout.root, {0, 0, 1080, 1920}, m,
                   [](const ui::Control& c) { return c.text; });
    } catch (const ui::LayoutError&) {
    }
    return 0;
}
