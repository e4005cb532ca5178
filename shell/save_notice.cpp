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

SaveNotice::SaveNotice(const progress::SaveSystem& save, const progress::DailyStore& daily,
                       const ui::Translator& translator, const std::string& layout_text,
                       const ui::Theme& theme)
    : save_(save),
      daily_(daily),
      translator_(translator),
      layout_text_(layout_text),
      theme_(theme) {
    seen_save_news_ = save.health().news;
    seen_daily_news_ = daily.health().news;
    if (!layout_text_.empty()) {
        ui::Layout probe = ui::parse_layout(layout_text_, theme_);
        auto s = probe.settings.find("seconds");
        if (s != probe.settings.end() && s->is_number()) seconds_ = s->get<double>();
    }
}

std::string SaveNotice::message(const progress::SaveHealth& news,
                                const progress::SaveHealth& other) const {
    const progress::SaveHealth& h = news.failing() ? news : other;
    if (!h.failing()) return translator_.tr("save.again");
    return translator_.tr("save.failed", {{"reason", translator_.tr(save_problem_key(h.problem))}});
}

void SaveNotice::update(ui::Screen* screen, int64_t now_us) {
    const progress::SaveHealth& save = save_.health();
    const progress::SaveHealth& daily = daily_.health();
    bool save_news = save.news != seen_save_news_;
    bool daily_news = daily.news != seen_daily_news_;
    if (save_news || daily_news) {
        seen_save_news_ = save.news;
        seen_daily_news_ = daily.news;
        text_ = save_news ? message(save, daily) : message(daily, save);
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
