#include "shell/no_connection.h"

#include "shell/services.h"

namespace shell {

void NoConnection::open() {
    // Failures are ignored here: only a working connection leads away.
    keep(services_.connection.connection_success.connect([this] { _on_connection_success(); }));
    get("Dots").text = "";
    timers()
        .create(setting_number("dots_seconds", 0.5), false, [this] { _on_Dots_timeout(); })
        .start();
}

void NoConnection::_on_connection_success() {
    services_.change_screen("MainMenu");
}

// The "checking" hint grows by a dot and starts over, so the screen visibly keeps trying.
void NoConnection::_on_Dots_timeout() {
    dots_ = (dots_ + 1) % 4;
    get("Dots").text = std::string(static_cast<size_t>(dots_), '.');
}

}  // namespace shell
