#pragma once
// SDL events turned into the game's input: pointer presses in canvas units, key names.

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/sdl/renderer.h"

namespace platform {

// Where the input goes; the app's pointer and key entry points.
class InputSink {
  public:
    virtual ~InputSink() = default;
    virtual void pointer_down(float x, float y) = 0;
    virtual void pointer_move(float x, float y) = 0;
    virtual void pointer_up(float x, float y) = 0;
    // The pointer that went down is no press after all (a second finger came: a pinch).
    virtual void pointer_cancel() = 0;
    virtual void key(const std::string& name) = 0;
    // Typed text as the system gives it (UTF-8), layout and dead keys applied.
    virtual void text(const char* utf8) = 0;
};

class Input {
  public:
    Input(Renderer& renderer, InputSink& sink) : renderer_(renderer), sink_(sink) {}
    // False when the system asks the app to end. With may_start false no press begins (a
    // finger is still counted), but one already held goes on.
    bool handle(const SDL_Event& e, bool may_start = true);
    // A finger or the mouse button is down; where it went down and where it is now.
    bool held() const { return held_; }
    ui::Vec2 down_at() const { return down_; }
    ui::Vec2 now_at() const { return now_; }

  private:
    void down(ui::Vec2 at);
    void move(ui::Vec2 at);
    void up(ui::Vec2 at);
    void finger_down(const SDL_TouchFingerEvent& f, bool may_start);
    void finger_up(const SDL_TouchFingerEvent& f);
    ui::Vec2 finger_at(const SDL_TouchFingerEvent& f) const;
    Renderer& renderer_;
    InputSink& sink_;
    bool held_ = false;
    bool by_finger_ = false;
    SDL_FingerID finger_ = 0;
    // Every finger on the screen now; a press starts only when one is alone on it.
    std::vector<SDL_FingerID> fingers_;
    // More than one finger was down since the screen was last free of them.
    bool pinched_ = false;
    ui::Vec2 down_, now_;
};

// The name of a key that moves the focus ring or presses (Tab, Shift+Tab, the arrows, Enter,
// Space), or null.
const char* moving_key(const SDL_Keysym& key);
// The key names of typed text: letters in capitals ("a" -> "A", "é" -> "É"); other
// characters give none.
std::vector<std::string> letter_keys(const char* utf8);
// The capital of a Latin letter (ASCII, Latin-1, Latin Extended-A), or 0 when cp is none.
char32_t latin_capital(char32_t cp);

}  // namespace platform
