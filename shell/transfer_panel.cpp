#include "shell/transfer_panel.h"

#include <algorithm>

#include "progress/transfer.h"
#include "shell/audio.h"
#include "shell/qr_code.h"

namespace shell {

TransferPanel::TransferPanel(Services& services, ui::Screen& screen)
    : services_(services), screen_(screen) {}

void TransferPanel::wire() {
    screen_.on_pressed("ExportCopy", [this] { _on_ExportCopy_pressed(); });
    screen_.on_pressed("ImportPaste", [this] { _on_ImportPaste_pressed(); });
    screen_.on_pressed("ImportButton", [this] { _on_ImportButton_pressed(); });
}

void TransferPanel::show() {
    services_.daily.load();
    show_code();
    screen_.get("ImportField").text.clear();
    screen_.get("ImportDone").visible = false;
    screen_.get("ImportError").visible = false;
    screen_.get("ExportCopied").visible = false;
    screen_.get("TransferPanel").visible = true;
}

void TransferPanel::hide() {
    screen_.get("TransferPanel").visible = false;
    pasting_ = false;
    copying_ = false;
}

void TransferPanel::update() {
    if (pasting_) take_paste();
    if (copying_) follow_copy();
}

void TransferPanel::show_code() {
    std::string code = progress::export_code(
        progress::portable_of(services_.save_system, services_.daily.history));
    code_ = code;
    ui::Control& text = screen_.get("ExportCode");
    // Years of dailies make a code to scan or copy, not to type: its first groups and its
    // last one stand for it.
    constexpr size_t kShownWhole = 24 * 5;
    text.text = code.size() <= kShownWhole
                    ? code
                    : code.substr(0, 4 * 5) + "\u2026 " + code.substr(code.rfind(' ') + 1);
    text.translate = false;
    ui::Control& qr = screen_.get("ExportQr");
    // The groups' spaces are for reading aloud: the QR code goes without them, a fifth smaller.
    std::string symbols;
    for (char c : code)
        if (c != ' ') symbols += c;
    QrModules modules = qr_modules(symbols);
    qr.bitmap = std::move(modules.dark);
    qr.bitmap_width = modules.width;
    // A camera needs modules of some size: a larger code draws a larger square.
    constexpr float kSmallest = 460, kLargest = 720, kModule = 5;
    float side = std::clamp(kModule * static_cast<float>(modules.width), kSmallest, kLargest);
    qr.min_size = {side, side};
}

// For sending the code in a message to oneself.
void TransferPanel::_on_ExportCopy_pressed() {
    services_.audio.play(effect::ButtonInterfacePressed);
    auto& clipboard = services_.platform.clipboard;
    clipboard.take_share_end();  // an end of an earlier share or copy is no news of this one
    screen_.get("ExportCopied").visible = false;
    clipboard.copy(code_);  // whole, though the panel may show it shortened
    copying_ = true;
    follow_copy();
}

void TransferPanel::follow_copy() {
    std::optional<platform::ShareEnd> end = services_.platform.clipboard.take_share_end();
    if (!end) return;
    copying_ = false;
    screen_.get("ExportCopied").visible = *end == platform::ShareEnd::Copied;
}

// What another app copied: a browser gives it a little later, or what was copied in the
// page where the player does not allow the read.
void TransferPanel::_on_ImportPaste_pressed() {
    services_.audio.play(effect::ButtonInterfacePressed);
    auto& clipboard = services_.platform.clipboard;
    clipboard.take_text();  // an answer to an earlier visit's read is stale
    clipboard.request_text();
    pasting_ = true;
    take_paste();
}

void TransferPanel::take_paste() {
    std::optional<std::string> text = services_.platform.clipboard.take_text();
    if (!text) return;
    pasting_ = false;
    ui::Control& field = screen_.get("ImportField");
    // The field's own limit holds for a paste as for typing: a longer text is cut, and the
    // cut code is refused as incomplete.
    field.text.clear();
    ui::append_to_field(field, *text);
}

void TransferPanel::_on_ImportButton_pressed() {
    services_.audio.play(effect::ButtonInterfacePressed);
    ui::Control& done = screen_.get("ImportDone");
    ui::Control& error = screen_.get("ImportError");
    auto& save = services_.save_system;
    auto& daily = services_.daily;
    progress::CodeRead read =
        progress::read_code(screen_.get("ImportField").text,
                            progress::limits_of(save, services_.platform.calendar.wall_now()));
    if (!read.progress) {
        done.visible = false;
        error.text = progress::reason_key(read.error);
        error.translate = true;
        error.visible = true;
        return;
    }
    progress::MergeReport r =
        progress::merge(save, daily.history, *read.progress, services_.translator.offered());
    if (r.changed()) {
        save.save();
        daily.save();
        if (r.language_set) services_.locale.apply_saved_language();
    }
    error.visible = false;
    done.text = done_text(r);
    done.translate = false;
    done.visible = true;
    show_code();
}

std::string TransferPanel::done_text(const progress::MergeReport& r) const {
    const auto& tr = services_.translator;
    std::string out;
    auto part = [&](const std::string& key, int n) {
        if (!n) return;
        std::string t = tr.tr(key, {{"count", n}});
        out += (out.empty() ? "" : " · ") + t;
    };
    part("transfer.players_added", r.players_added);
    part("transfer.hints_added", r.hints_added);
    part("transfer.dailies_added", r.dailies_added);
    part("transfer.best_streak_set", r.best_streak);
    part("transfer.coins_spent", r.coins_spent);
    if (r.language_set) out += (out.empty() ? "" : " · ") + tr.tr("transfer.language_set");
    return out.empty() ? tr.tr("transfer.nothing_new") : out;
}

}  // namespace shell
