#include "shell/transfer_panel.h"

#include "progress/transfer.h"
#include "shell/audio.h"
#include "shell/qr_code.h"

namespace shell {

namespace {

void replace_all(std::string& text, const std::string& what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos;
         at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

}  // namespace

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
    ui::Control& text = screen_.get("ExportCode");
    text.text = code;
    text.translate = false;
    ui::Control& qr = screen_.get("ExportQr");
    QrModules modules = qr_modules(code);
    qr.bitmap = std::move(modules.dark);
    qr.bitmap_width = modules.width;
}

// For sending the code in a message to oneself.
void TransferPanel::_on_ExportCopy_pressed() {
    services_.audio.play(effect::ButtonInterfacePressed);
    auto& clipboard = services_.platform.clipboard;
    clipboard.take_share_end();  // an end of an earlier share or copy is no news of this one
    screen_.get("ExportCopied").visible = false;
    clipboard.copy(screen_.get("ExportCode").text);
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
    progress::CodeRead read = progress::read_code(screen_.get("ImportField").text);
    if (!read.progress) {
        done.visible = false;
        error.text = progress::reason_key(read.error);
        error.translate = true;
        error.visible = true;
        return;
    }
    auto& save = services_.save_system;
    auto& daily = services_.daily;
    progress::MergeReport r =
        progress::merge(save, daily.history, *read.progress, services_.translator.offered());
    if (r.changed()) {
        save.save();
        daily.save();
        if (r.language_set) services_.locale.apply_saved_language();
    }
    error.visible = false;
    done.text =
        done_text(r.players_added, r.coins_gained, r.hints_added, r.dailies_added, r.language_set);
    done.translate = false;
    done.visible = true;
    show_code();
}

std::string TransferPanel::done_text(int players, int coins, int hints, int dailies,
                                     bool language) const {
    const auto& tr = services_.translator;
    std::string out;
    auto part = [&](const std::string& key, int n) {
        if (!n) return;
        std::string t = tr.tr(n == 1 ? key + "_one" : key);
        replace_all(t, "{n}", std::to_string(n));
        out += (out.empty() ? "" : " · ") + t;
    };
    part("transfer.players_added", players);
    part("transfer.coins_added", coins);
    part("transfer.hints_added", hints);
    part("transfer.dailies_added", dailies);
    if (language) out += (out.empty() ? "" : " · ") + tr.tr("transfer.language_set");
    return out.empty() ? tr.tr("transfer.nothing_new") : out;
}

}  // namespace shell
