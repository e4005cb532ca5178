#include "platform/web/web_clipboard.h"

#include <SDL.h>
#include <emscripten.h>

// writeText needs a recent user gesture; the frame after a tap still has one. A refusal
// leaves the copy in the page only.
EM_JS(void, web_clipboard_write, (const char* text), {
    var s = UTF8ToString(text);
    if (navigator.clipboard && navigator.clipboard.writeText)
        navigator.clipboard.writeText(s).catch(function(e){});
});

namespace platform {

void WebClipboard::set_text(const std::string& text) {
    SDL_SetClipboardText(text.c_str());
    web_clipboard_write(text.c_str());
}

std::string WebClipboard::text() const {
    if (!SDL_HasClipboardText()) return {};
    char* t = SDL_GetClipboardText();
    std::string out = t ? t : "";
    SDL_free(t);
    return out;
}

}  // namespace platform
