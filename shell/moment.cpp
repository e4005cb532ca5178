#include "shell/moment.h"

#include "platform/ui/layout_loader.h"
#include "platform/ui/motion.h"

namespace shell {

namespace {
constexpr double kPulseSeconds = 0.7;
}

Moment::Moment(ui::Screen& screen, const ui::Theme& theme, bool reduce_motion)
    : screen_(screen), theme_(theme), reduce_motion_(reduce_motion) {
    screen_.get("Moment").visible = false;
    screen_.on_pressed("MomentDismiss", [this] { dismiss(); });
}

void Moment::show(const std::string& title, const std::string& text,
                  const std::vector<std::string>& portraits) {
    ui::Control& heading = screen_.get("MomentTitle");
    heading.text = title;
    heading.translate = false;
    ui::Control& words = screen_.get("MomentText");
    words.text = text;
    words.translate = false;
    words.visible = !text.empty();
    ui::Control& grid = screen_.get("MomentPictures");
    grid.clear_children();
    for (size_t i = 0; i < portraits.size(); ++i) {
        nlohmann::json node = {{"type", "TextureRect"},
                               {"name", "MomentPortrait" + std::to_string(i)},
                               {"min_size", {150, 150}},
                               {"clip", true},
                               {"style", {{"picture_radius", 24}}}};
        ui::Control& picture = grid.add(ui::build_control(node, theme_));
        picture.image = portraits[i];
    }
    grid.visible = !portraits.empty();
    screen_.get("Moment").visible = true;
    if (!reduce_motion_)
        ui::play(screen_.get("MomentCard"), ui::Motion::Pulse, screen_.timers().now(),
                 kPulseSeconds);
}

bool Moment::showing() {
    return screen_.get("Moment").visible;
}

void Moment::dismiss() {
    screen_.get("Moment").visible = false;
}

}  // namespace shell
