#pragma once
// The main menu's answers to the connection probe, kept apart so the menu only calls them
// when it opens.

#include "platform/ui/screen.h"

namespace shell {

struct Services;

// Subscribes `screen` to all three probe events for its lifetime: a success writes a note,
// a failure or a TLS error writes its lines and leaves for the offline screen.
void react_to_connection_as_menu(Services& services, ui::Screen& screen);

}  // namespace shell
