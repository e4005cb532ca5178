#include "shell/connection_reactions.h"

#include "shell/services.h"

namespace shell {

void react_to_connection_as_menu(Services& services, ui::Screen& screen) {
    auto& probe = services.connection;
    auto& console = services.platform.console;
    screen.keep(
        probe.connection_success.connect([&console] { console.out("Connection Success!!"); }));
    // Failures are problems, so their lines go to the error stream.
    screen.keep(probe.error_connection_failed.connect(
        [&services, &console](int code, const std::string& message) {
            services.change_screen("NoConnection");
            console.err("Connection Failure!!");
            console.err("Code: " + std::to_string(code) + " Message: " + message);
        }));
    screen.keep(probe.error_ssl_handshake.connect([&services, &console] {
        services.change_screen("NoConnection");
        console.err("SSL Handshake Error!!");
    }));
}

}  // namespace shell
