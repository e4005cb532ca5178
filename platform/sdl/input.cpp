#include "platform/sdl/input.h"

#include <algorithm>
#include <vector>

#include "platform/utf8_text.h"

namespace platform {

namespace {

// Pairs of Latin Extended-A whose capital is the even code point.
bool even_capital(char32_t cp) {
    return (cp >= 0x0100 && cp <= 0x0137) || (cp >= 0x014A && cp <= 0x0177);
}
bool odd_capital(char32_t cp) {
    return (cp >= 0x0139 && cp <= 0x0148) || (cp >= 0x0179 && cp <= 0x017E);
}

}  // namespace

const char* moving_key(const SDL_Keysym& k) {
    switch (k.sym) {
        case SDLK_TAB:
            return (k.mod & KMOD_SHIFT) ? "Shift+Tab" : "Tab";
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return "Enter";
        case SDLK_SPACE:
            return "Space";
        case SDLK_UP:
            return "Up";
        case SDLK_DOWN:
            return "Down";
        case SDLK_LEFT:
            return "Left";
        case SDLK_RIGHT:
            return "Right";
        default:
            return nullptr;
    }
}

char32_t latin_capital(char32_t cp) {
    if (cp >= 'A' && cp <= 'Z') return cp;
    if (cp >= 'a' && cp <= 'z') return cp - 0x20;
    if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) return cp;
    if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) return cp - 0x20;
    if (cp == 0xFF) return 0x178;
    if (cp == 0x178) return cp;
    if (even_capital(cp)) return cp & ~char32_t{1};
    if (odd_capital(cp)) return (cp & 1) ? cp : cp - 1;
    return 0;
}

std::vector<std::string> letter_keys(const char* text) {
    std::vector<std::string> out;
    // A broken byte types nothing.
    utf8_text::for_each_piece(text, [&](const utf8_text::Piece& p) {
        if (p.broken) return;
        // Surnames hold spaces and hyphens too, and each is a tile of its own.
        if (p.code_point == ' ' || p.code_point == '-')
            out.push_back(std::string(1, static_cast<char>(p.code_point)));
        else if (char32_t cap = latin_capital(p.code_point))
            out.push_back(utf8_text::from_code_point(cap));
    });
    return out;
}

ui::Vec2 Input::finger_at(const SDL_TouchFingerEvent& f) const {
    int w = 1, h = 1;
    SDL_GetWindowSize(renderer_.window(), &w, &h);
    return renderer_.to_canvas(f.x * static_cast<float>(w), f.y * static_cast<float>(h));
}

void Input::down(ui::Vec2 at) {
    held_ = true;
    down_ = now_ = at;
    sink_.pointer_down(at.x, at.y);
}

void Input::move(ui::Vec2 at) {
    if (!held_) return;
    now_ = at;
    sink_.pointer_move(at.x, at.y);
}

void Input::up(ui::Vec2 at) {
    if (!held_) return;
    held_ = false;
    now_ = at;
    sink_.pointer_up(at.x, at.y);
}

void Input::finger_down(const SDL_TouchFingerEvent& f, bool may_start) {
    if (std::find(fingers_.begin(), fingers_.end(), f.fingerId) == fingers_.end())
        fingers_.push_back(f.fingerId);
    if (fingers_.size() > 1) {
        // A second finger makes a pinch of the first finger's touch, never a press.
        pinched_ = true;
        if (by_finger_ && held_) {
            held_ = false;
            sink_.pointer_cancel();
        }
        by_finger_ = false;
        return;
    }
    if (held_ || pinched_ || !may_start) return;
    by_finger_ = true;
    finger_ = f.fingerId;
    down(finger_at(f));
}

void Input::finger_up(const SDL_TouchFingerEvent& f) {
    fingers_.erase(std::remove(fingers_.begin(), fingers_.end(), f.fingerId), fingers_.end());
    if (fingers_.empty()) pinched_ = false;
    if (by_finger_ && f.fingerId == finger_) {
        up(finger_at(f));
        by_finger_ = false;
    }
}

bool Input::handle(const SDL_Event& e, bool may_start) {
    switch (e.type) {
        case SDL_QUIT:
            return false;
        case SDL_MOUSEBUTTONDOWN:
            // Touches also arrive as mouse events; the finger events speak for them.
            if (may_start && e.button.which != SDL_TOUCH_MOUSEID &&
                e.button.button == SDL_BUTTON_LEFT && !held_) {
                by_finger_ = false;
                down(renderer_.to_canvas(static_cast<float>(e.button.x),
                                         static_cast<float>(e.button.y)));
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID && !by_finger_)
                move(renderer_.to_canvas(static_cast<float>(e.motion.x),
                                         static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT &&
                !by_finger_)
                up(renderer_.to_canvas(static_cast<float>(e.button.x),
                                       static_cast<float>(e.button.y)));
            break;
        case SDL_FINGERDOWN:
            finger_down(e.tfinger, may_start);
            break;
        case SDL_FINGERMOTION:
            if (by_finger_ && e.tfinger.fingerId == finger_) move(finger_at(e.tfinger));
            break;
        case SDL_FINGERUP:
            finger_up(e.tfinger);
            break;
        case SDL_TEXTINPUT:
            if (may_start) sink_.text(e.text.text);
            break;
        case SDL_KEYDOWN:
            if (!may_start) break;
            if (e.key.keysym.sym == SDLK_BACKSPACE)
                sink_.key("Backspace");
            else if (e.key.keysym.sym == SDLK_v && (e.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)))
                sink_.key("Paste");
            else if (e.key.keysym.sym == SDLK_ESCAPE ||
                     e.key.keysym.scancode == SDL_SCANCODE_AC_BACK)
                sink_.key("Escape");
            else if (const char* name = moving_key(e.key.keysym))
                sink_.key(name);
            break;
        case SDL_WINDOWEVENT:
            // A window that loses its input may never hear of the fingers lifting.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                fingers_.clear();
                pinched_ = false;
            }
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                e.window.event == SDL_WINDOWEVENT_RESTORED ||
                e.window.event == SDL_WINDOWEVENT_SHOWN)
                renderer_.invalidate();
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            renderer_.invalidate();
            break;
        default:
            break;
    }
    return true;
}

}  // namespace platform
