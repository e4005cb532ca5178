#pragma once
// Everything the game needs from the machine it runs on, handed to App in one piece.

#include "platform/services.h"

namespace platform {

struct Platform {
    Clock& clock;
    Random& random;
    Files& files;
    DeviceId& device;
    Assets& assets;
    Sound& sound;
    Browser& browser;
    Console& console;
    Http& http;
    Ads& ads;
    AppControl& control;
    Fonts& fonts;
    Calendar& calendar;
    Clipboard& clipboard;
    TextInput& text_input;
};

}  // namespace platform
