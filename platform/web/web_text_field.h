#pragma once
// The game's text field in a browser: the page's own <input> (Module.quizTextField in pre.js)
// lies over the field's place, so a tap there brings up a phone's keyboard, and what is typed,
// composed or pasted there is the field's text.

#include <string>

#include "platform/sdl/renderer.h"
#include "platform/services.h"
#include "platform/ui/control.h"

namespace platform {

// The game giving a field the keyboard, or taking it away: the page's input follows.
class WebTextInput : public TextInput {
  public:
    void start() override;
    void stop() override;
    bool has_keyboard() const override;
};

// The visible, enabled text field of a screen, or null.
ui::Control* shown_text_field(ui::Control& root);

// Keeps the page's input on the shown field, frame by frame.
class WebTextField {
  public:
    // What the player did in the page's input since the last frame, besides typing.
    struct Taken {
        bool tapped = false;  // it took the focus: the field wants the keyboard
        bool left = false;    // it lost the focus: the keyboard went away
    };
    // Before the game's frame: typed text goes into `field` (the shown one, or null).
    Taken take(ui::Control* field);
    // After the game's frame: the input lies over `field`, holds its text and has the focus
    // when the field has it; with no field it is hidden.
    void follow(ui::Control* field, const Renderer& renderer);

  private:
    bool placed_ = false;
    ui::Rect at_;
    size_t max_length_ = 0;
    bool was_focused_ = false;
    // The text the input and the field last agreed on.
    std::string synced_;
};

}  // namespace platform
