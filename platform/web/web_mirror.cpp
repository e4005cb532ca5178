#include "platform/web/web_mirror.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/ui/focus.h"

namespace {

// The page's side: the copy's container and the live region, made once; each update replaces
// the copy's elements. The elements take no pointer of their own (a finger reaches the canvas
// beneath); a reader's activation clicks them, and their focus follows the game's ring. Kept
// as plain text, run once: the compiler's preprocessor would mangle it inside a macro.
constexpr const char* kPageScript = R"JS(
Module.quizMirror = {
  update(text) {
    const data = JSON.parse(text);
    let root = document.getElementById("quiz-mirror");
    if (!root) {
      // One landmark holds the copy and, beside it, the live region: the copy's elements
      // are replaced on each change, the region's words stay until the next line.
      const page = document.createElement("main");
      page.setAttribute("aria-label", document.title);
      page.style.cssText = "position:fixed;left:0;top:0;width:100vw;height:100vh;" +
        "pointer-events:none;overflow:hidden;z-index:1";
      root = document.createElement("div");
      root.id = "quiz-mirror";
      root.style.cssText = "position:absolute;inset:0;opacity:0";
      const live = document.createElement("div");
      live.id = "quiz-live";
      live.setAttribute("role", "status");
      live.setAttribute("aria-live", "polite");
      live.style.cssText = "position:absolute;left:0;top:0;width:1px;height:1px;overflow:hidden;" +
        "clip-path:inset(50%);white-space:nowrap";
      page.appendChild(root);
      page.appendChild(live);
      document.body.appendChild(page);
      // The canvas is the picture of what the copy says.
      if (Module.canvas) Module.canvas.setAttribute("aria-hidden", "true");
    }
    // The page's own words follow from here on (see the page's translate).
    document.documentElement.dataset.game = "1";
    document.documentElement.lang = data.lang;
    document.documentElement.dir = data.rtl ? "rtl" : "ltr";
    const active = document.activeElement;
    const focusedId = active && active.dataset ? active.dataset.quizId : undefined;
    root.replaceChildren();
    let ring = null;
    for (const e of data.elements) {
      const el = document.createElement(e.button ? "button" : "p");
      el.dataset.quizId = String(e.id);
      el.textContent = e.name;
      el.style.cssText = "position:absolute;margin:0;padding:0;border:0;font-size:12px;" +
        "left:" + e.x + "px;top:" + e.y + "px;width:" + e.w + "px;height:" + e.h + "px";
      if (e.button) {
        el.type = "button";
        if (e.disabled) el.setAttribute("aria-disabled", "true");
        el.addEventListener("click", (ev) => {
          ev.preventDefault();
          // Fingers that pinch-zoom the page press nothing, here as on the canvas.
          if (Module.quizTouches && Module.quizTouches.inPinch()) return;
          Module._quiz_mirror_press(e.id);
        });
        // The game presses on Enter and Space itself; the button's own click would be a second.
        el.addEventListener("keydown", (ev) => {
          if (ev.key === "Enter" || ev.key === " ") ev.preventDefault();
        });
        el.addEventListener("focus", () => Module._quiz_mirror_focus(e.id));
        if (e.ring) ring = el;
      }
      root.appendChild(el);
    }
    // The page's focus follows the ring; one a reader moved stays where it went.
    const kept = focusedId !== undefined ?
      root.querySelector("[data-quiz-id=\"" + focusedId + "\"]") : null;
    // Never away from the page's own text input while the player types there.
    const typing = active instanceof HTMLInputElement;
    const to = ring || kept;
    if (to && !typing) to.focus({preventScroll: true});
  },
  announce(line, region) {
    if (region) {
      let country = region;
      try {
        const names = new Intl.DisplayNames([document.documentElement.lang || "en"],
                                            {type: "region"});
        country = names.of(region) || region;
      } catch (e) {
      }
      line = line.split("{country}").join(country);
    }
    const live = document.getElementById("quiz-live");
    if (!live) return;
    // The same line twice in a row is still heard twice: the region's text changes.
    live.textContent = live.textContent === line ? line + "\u00a0" : line;
  },
};
)JS";

void mirror_update(const char* json_text) {
    static bool ready = false;
    if (!ready) {
        emscripten_run_script(kPageScript);
        ready = true;
    }
    EM_ASM({ Module.quizMirror.update(UTF8ToString($0)); }, json_text);
}

void mirror_announce(const char* text, const char* region) {
    EM_ASM(
        {
            if (Module.quizMirror) Module.quizMirror.announce(UTF8ToString($0), UTF8ToString($1));
        },
        text, region);
}

bool readable(const ui::Control& c) {
    return c.kind == ui::Kind::Button || c.kind == ui::Kind::TextField || c.kind == ui::Kind::Label;
}

}  // namespace

namespace platform {

void WebMirror::follow(ui::Control& root, const NameOf& name_of, bool rtl,
                       const std::string& language, const PageView& view) {
    std::vector<ui::Control*> found = ui::reachable_controls(root, readable);
    ui::sort_reading_order(found, rtl);
    nlohmann::json elements = nlohmann::json::array();
    std::vector<const ui::Control*> shown;
    for (ui::Control* c : found) {
        std::string name = name_of(*c);
        if (name.empty()) continue;
        bool button = c->is_pressable();
        elements.push_back({{"id", shown.size()},
                            {"button", button},
                            {"name", name},
                            {"disabled", c->disabled},
                            {"ring", c->focus_ring},
                            {"x", std::round((c->rect.x - view.origin_x) * view.scale_x)},
                            {"y", std::round((c->rect.y - view.origin_y) * view.scale_y)},
                            {"w", std::round(c->rect.w * view.scale_x)},
                            {"h", std::round(c->rect.h * view.scale_y)}});
        shown.push_back(c);
    }
    nlohmann::json page = {{"lang", language}, {"rtl", rtl}, {"elements", elements}};
    std::string text = page.dump();
    if (text == last_) return;
    last_ = std::move(text);
    shown_ = std::move(shown);
    mirror_update(last_.c_str());
}

ui::Control* WebMirror::control(ui::Control& root, int id) const {
    if (id < 0 || static_cast<size_t>(id) >= shown_.size()) return nullptr;
    const ui::Control* wanted = shown_[static_cast<size_t>(id)];
    ui::Control* found = nullptr;
    root.walk([&](ui::Control& c) {
        if (&c == wanted) found = &c;
    });
    return found;
}

void WebMirror::announce(const std::string& text, const std::string& region) {
    mirror_announce(text.c_str(), region.c_str());
}

}  // namespace platform
