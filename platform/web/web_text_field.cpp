#include "platform/web/web_text_field.h"

#include <emscripten.h>

#include "platform/web/js_text.h"

EM_JS(void, web_field_focus, (), { Module.quizTextField.focus(); });
// A fine pointer (a mouse) goes with a keyboard; a phone has only a coarse one.
EM_JS(int, web_fine_pointer, (), { return matchMedia('(any-pointer: fine)').matches ? 1 : 0; });
EM_JS(void, web_field_blur, (), { Module.quizTextField.blur(); });
EM_JS(int, web_field_focused, (), { return Module.quizTextField.focused() ? 1 : 0; });
EM_JS(void, web_field_hide, (), { Module.quizTextField.hide(); });
EM_JS(void, web_field_place, (float x, float y, float w, float h, int max_length),
      { Module.quizTextField.place(x, y, w, h, max_length); });
EM_JS(void, web_field_set, (const char* text), { Module.quizTextField.set(UTF8ToString(text)); });
EM_JS(int, web_field_take_change, (), {
    var text = Module.quizTextField.takeChange();
    if (text == null) return 0;
    Module.quizStash = text;
    return 1;
});

namespace platform {

bool WebTextInput::has_keyboard() const {
    return web_fine_pointer() != 0;
}

void WebTextInput::start() {
    // Where the tap landed on the page's input, it is focused already, keyboard and all; a
    // focus from here serves a physical keyboard.
    web_field_focus();
}

void WebTextInput::stop() {
    web_field_blur();
}

ui::Control* shown_text_field(ui::Control& root) {
    ui::Control* found = nullptr;
    root.walk([&found](ui::Control& c) {
        if (!found && c.kind == ui::Kind::TextField && !c.disabled && c.is_visible_in_tree())
            found = &c;
    });
    return found;
}

WebTextField::Taken WebTextField::take(ui::Control* field) {
    Taken taken;
    if (!placed_) return taken;
    if (web_field_take_change() && field) {
        std::string typed = take_js_stash();
        field->text.clear();
        ui::append_to_field(*field, typed);
        // What the field refused (past its limit, control characters) leaves the input too.
        synced_ = field->text;
        if (synced_ != typed) web_field_set(synced_.c_str());
    }
    bool focused = web_field_focused() != 0;
    taken.tapped = focused && !was_focused_;
    taken.left = !focused && was_focused_;
    was_focused_ = focused;
    return taken;
}

void WebTextField::follow(ui::Control* field, const Renderer& renderer) {
    if (!field) {
        if (placed_) web_field_hide();
        placed_ = false;
        was_focused_ = false;
        return;
    }
    // Canvas units to page pixels, through the renderer's letterbox.
    ui::Vec2 origin = renderer.to_canvas(0, 0);
    ui::Vec2 unit = renderer.to_canvas(1000, 1000);
    float sx = (unit.x - origin.x) / 1000, sy = (unit.y - origin.y) / 1000;
    if (sx <= 0 || sy <= 0) return;
    ui::Rect page{(field->rect.x - origin.x) / sx, (field->rect.y - origin.y) / sy,
                  field->rect.w / sx, field->rect.h / sy};
    if (!placed_ || page.x != at_.x || page.y != at_.y || page.w != at_.w || page.h != at_.h ||
        field->max_length != max_length_) {
        web_field_place(page.x, page.y, page.w, page.h, static_cast<int>(field->max_length));
        at_ = page;
        max_length_ = field->max_length;
        if (!placed_) synced_.clear();
        placed_ = true;
    }
    if (field->text != synced_) {
        web_field_set(field->text.c_str());
        synced_ = field->text;
    }
    if (field->focused)
        web_field_focus();
    else
        web_field_blur();
    was_focused_ = web_field_focused() != 0;
}

}  // namespace platform
