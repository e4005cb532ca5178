#include "shell/connection_reactions.h"

#include "shell/app.h"

namespace shell {

void react_to_connection_as_menu(App& app, ui::Screen& screen) {
    auto& probe = app.connection();
    auto& console = app.platform.console;
    screen.keep(
        probe.connection_success.connect([&console] { console.out("Connection Success!!"); }));
    // Failures are problems, so their lines go to the error stream.
    screen.keep(probe.error_connection_failed.connect(
        [&app, &console](int code, const std::string& message) {
            app.change_screen("NoConnection");
            console.err("Connection Failure!!");
            console.err("Code: " + std::to_string(code) + " Message: " + message);
        }));
    screen.keep(probe.error_ssl_handshake.connect([&app, &console] {
        app.change_screen("NoConnection");
        console.err("SSL Handshake Error!!");
    }));
}

}  // namespace shell
