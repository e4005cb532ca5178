#include "shell/save_notice.h"

namespace shell {

using platform::FileProblem;

const char* save_problem_key(FileProblem problem) {
    switch (problem) {
        case FileProblem::ReadOnly:
            return "save.reason.read_only";
        case FileProblem::Full:
            return "save.reason.full";
        case FileProblem::Denied:
            return "save.reason.denied";
        case FileProblem::PathTooLong:
            return "save.reason.path";
        case FileProblem::InTheWay:
        case FileProblem::NotAFile:
            return "save.reason.in_the_way";
        case FileProblem::Busy:
            return "save.reason.busy";
        default:
            return "save.reason.other";
    }
}

SaveNotice::SaveNotice(const progress::SaveSystem& save, const ui::Translator& translator,
                       const std::string& layout_text, const ui::Theme& theme)
    : save_(save), translator_(translator), layout_text_(layout_text), theme_(theme) {
    seen_news_ = save.health().news;
    if (!layout_text_.empty()) {
        ui::Layout probe = ui::parse_layout(layout_text_, theme_);
        auto s = probe.settings.find("seconds");
        if (s != probe.settings.end() && s->is_number()) seconds_ = s->get<double>();
    }
}

std::string SaveNotice::message() const {
    const progress::SaveHealth& h = save_.health();
    if (!h.failing()) return translator_.tr("save.again");
    std::string text = translator_.tr("save.failed");
    std::string reason = translator_.tr(save_problem_key(h.problem));
    size_t at = text.find("{reason}");
    if (at != std::string::npos) text.replace(at, 8, reason);
    return text;
}

void SaveNotice::update(ui::Screen* screen, int64_t now_us) {
    if (save_.health().news != seen_news_) {
        seen_news_ = save_.health().news;
        text_ = message();
        until_us_ = now_us + static_cast<int64_t>(seconds_ * 1e6);
    }
    if (!screen || layout_text_.empty()) return;
    ui::Control* notice = screen->find("SaveNotice");
    bool showing = now_us < until_us_;
    if (!notice) {
        if (!showing) return;
        // Laid over the screen as its last child, so it is drawn on top of everything.
        notice = &screen->root().add(ui::parse_layout(layout_text_, theme_).root);
    }
    notice->visible = showing;
    if (ui::Control* label = notice->find("SaveNoticeText")) label->text = text_;
}

}  // namespace shell
