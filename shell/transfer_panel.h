#pragma once
// Moving progress without an account: this device's code, as text and as a QR code, and a
// field that takes another device's code and merges it in.

#include <string>

#include "platform/ui/screen.h"
#include "progress/transfer.h"
#include "shell/services.h"

namespace shell {

class TransferPanel {
  public:
    TransferPanel(Services& services, ui::Screen& screen);
    // Wires the panel's buttons; the menu wires the way in and out.
    void wire();
    void show();
    void hide();
    // Each frame: a clipboard read on its way lands in the field when it comes.
    void update();

    void _on_ExportCopy_pressed();
    void _on_ImportPaste_pressed();
    void _on_ImportButton_pressed();

  private:
    // The code of this device's progress as it stands, as text and QR code.
    void show_code();
    std::string done_text(const progress::MergeReport& r) const;
    void take_paste();
    // "Copied" only once the code is on the clipboard.
    void follow_copy();

    Services& services_;
    ui::Screen& screen_;
    bool pasting_ = false;
    std::string code_;  // this device's whole code; the panel may show it shortened
    bool copying_ = false;
};

}  // namespace shell
