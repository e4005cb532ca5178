#include "platform/web/web_clipboard.h"

#include <SDL.h>
#include <emscripten.h>

#include "platform/web/js_text.h"

// writeText needs a recent user gesture; the frame after a tap still has one. A refusal
// leaves the copy in the page only.
EM_JS(void, web_clipboard_write, (const char* text), {
    var s = UTF8ToString(text);
    if (navigator.clipboard && navigator.clipboard.writeText)
        navigator.clipboard.writeText(s).catch(function(e){});
});

EM_JS(void, web_clipboard_request, (const char* in_page),
      { Module.quizClipboard.requestText(UTF8ToString(in_page)); });

EM_JS(int, web_clipboard_take, (), {
    var text = Module.quizClipboard.takeText();
    if (text == null) return 0;
    Module.quizStash = text;
    return 1;
});

EM_JS(void, web_clipboard_share, (const char* text),
      { Module.quizClipboard.startShare(UTF8ToString(text)); });

EM_JS(void, web_clipboard_copy, (const char* text),
      { Module.quizClipboard.startCopy(UTF8ToString(text)); });

EM_JS(int, web_clipboard_share_end, (), { return Module.quizClipboard.takeShareEnd(); });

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

void WebClipboard::request_text() {
    web_clipboard_request(text().c_str());
}

std::optional<std::string> WebClipboard::take_text() {
    if (!web_clipboard_take()) return std::nullopt;
    return take_js_stash();
}

void WebClipboard::share(const std::string& text) {
    // Kept in the page as well, for the game's own Paste.
    SDL_SetClipboardText(text.c_str());
    web_clipboard_share(text.c_str());
}

void WebClipboard::copy(const std::string& text) {
    SDL_SetClipboardText(text.c_str());
    web_clipboard_copy(text.c_str());
}

std::optional<ShareEnd> WebClipboard::take_share_end() {
    switch (web_clipboard_share_end()) {
        case 0:
            return ShareEnd::Shared;
        case 1:
            return ShareEnd::Copied;
        case 2:
            return ShareEnd::Nowhere;
        default:
            return std::nullopt;
    }
}

}  // namespace platform
