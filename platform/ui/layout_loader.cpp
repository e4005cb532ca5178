#include "platform/ui/layout_loader.h"

#include <cctype>

namespace ui {

namespace {

using nlohmann::json;

constexpr int kMaxDepth = 64;

[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw LayoutError(where + ": " + what);
}

float num(const json& v, const std::string& where, const char* key) {
    if (!v.is_number()) fail(where, std::string(key) + " must be a number");
    double d = v.get<double>();
    if (!(d > -1e6 && d < 1e6)) fail(where, std::string(key) + " out of range");
    return static_cast<float>(d);
}

Vec2 vec2(const json& v, const std::string& where, const char* key) {
    if (!v.is_array() || v.size() != 2) fail(where, std::string(key) + " must be [x, y]");
    return {num(v[0], where, key), num(v[1], where, key)};
}

std::string str(const json& v, const std::string& where, const char* key) {
    if (!v.is_string()) fail(where, std::string(key) + " must be a text");
    return v.get<std::string>();
}

Color color(const json& v, const std::string& where, const char* key) {
    auto c = parse_color(str(v, where, key));
    if (!c) fail(where, std::string(key) + " must be #rrggbb or #rrggbbaa");
    return *c;
}

void apply_style(Style& s, const json& j, const std::string& where) {
    if (!j.is_object()) fail(where, "style must be an object");
    for (auto& [k, v] : j.items()) {
        if (k == "bg")
            s.bg = color(v, where, "bg");
        else if (k == "fg")
            s.fg = color(v, where, "fg");
        else if (k == "bg_pressed")
            s.bg_pressed = color(v, where, "bg_pressed");
        else if (k == "bg_disabled")
            s.bg_disabled = color(v, where, "bg_disabled");
        else if (k == "fg_disabled")
            s.fg_disabled = color(v, where, "fg_disabled");
        else if (k == "border_disabled")
            s.border_disabled = color(v, where, "border_disabled");
        else if (k == "border")
            s.border = color(v, where, "border");
        else if (k == "shadow")
            s.shadow = color(v, where, "shadow");
        else if (k == "radius")
            s.radius = num(v, where, "radius");
        else if (k == "picture_radius")
            s.picture_radius = num(v, where, "picture_radius");
        else if (k == "border_width")
            s.border_width = num(v, where, "border_width");
        else if (k == "nine_slice")
            s.nine_slice = str(v, where, "nine_slice");
        else if (k == "slice")
            s.slice = num(v, where, "slice");
        else
            fail(where, "unknown style key " + k);
    }
}

void apply_class(Style& s, const std::string& cls, const Theme& theme, const json& local,
                 const std::string& where) {
    if (local.is_object() && local.contains(cls)) return apply_style(s, local.at(cls), where);
    if (theme.styles.contains(cls)) return apply_style(s, theme.styles.at(cls), where);
    fail(where, "unknown style class " + cls);
}

constexpr int kMaxIncludes = 8;

json parse_json(const std::string& text, const char* what);

// What a build needs besides the node: looks, and the reader of included layout files.
struct Context {
    const Theme& theme;
    const json& local;
    const IncludeReader* include;
};

bool include_name_ok(const std::string& n) {
    if (n.empty() || n.size() > 64) return false;
    for (char ch : n)
        if (!(std::isalnum(static_cast<unsigned char>(ch)) || ch == '_')) return false;
    return true;
}

// The named layout file's JSON: a name is never a path, so an include reaches only layouts.
json read_included(const Context& cx, const json& name_value, int includes,
                   const std::string& where) {
    std::string name = str(name_value, where, "include");
    if (!include_name_ok(name))
        fail(where, "include must be a layout name of letters, digits and _");
    if (!cx.include || !*cx.include) fail(where, "includes are not available here");
    if (includes >= kMaxIncludes) fail(where, "includes nested too deeply");
    std::string text;
    try {
        text = (*cx.include)(name);
    } catch (const std::exception& e) {
        fail(where, std::string("include ") + name + ": " + e.what());
    }
    json j = parse_json(text, "included layout");
    if (!j.is_object()) fail(where, "include " + name + " must be an object");
    return j;
}

// The included file's root, with the including node's own keys over it and its children after.
json splice(const Context& cx, const json& node, int includes, const std::string& where) {
    json j = read_included(cx, node.at("include"), includes, where);
    if (!j.contains("root") || !j["root"].is_object()) fail(where, "include has no root object");
    json merged = j["root"];
    for (auto& [k, v] : node.items()) {
        if (k == "include") continue;
        if (k == "children") {
            if (!v.is_array()) fail(where, "children must be a list");
            if (!merged.contains("children")) merged["children"] = json::array();
            if (!merged["children"].is_array()) fail(where, "children must be a list");
            for (auto& kid : v)
                merged["children"].push_back(kid);
        } else {
            merged[k] = v;
        }
    }
    return merged;
}

std::unique_ptr<Control> build(const json& node, const Context& cx, int depth, int includes,
                               const std::string& parent_where) {
    const Theme& theme = cx.theme;
    const json& local = cx.local;
    if (depth > kMaxDepth) fail(parent_where, "layout nested too deeply");
    if (!node.is_object()) fail(parent_where, "a node must be an object");
    if (node.contains("include")) {
        json merged = splice(cx, node, includes, parent_where);
        if (merged.contains("include"))
            fail(parent_where, "an included root cannot itself be an include");
        return build(merged, cx, depth, includes + 1, parent_where);
    }
    std::string type =
        node.contains("type") ? str(node.at("type"), parent_where, "type") : "Control";
    auto kind = kind_from_name(type);
    if (!kind) fail(parent_where, "unknown control type " + type);
    std::string name = node.contains("name") ? str(node.at("name"), parent_where, "name") : "";
    std::string where = parent_where + "/" + (name.empty() ? type : name);
    auto c = std::make_unique<Control>(*kind, name);

    if (*kind == Kind::Label || *kind == Kind::Button || *kind == Kind::TextField) {
        if (!theme.default_font_file.empty())
            c->font =
                std::make_shared<Font>(Font{theme.default_font_file, theme.default_font_size});
    }
    if (*kind == Kind::ScrollGrid) c->clip = true;

    // Classes first, so a node's own style keys override them.
    if (node.contains("class")) {
        const json& cls = node.at("class");
        if (cls.is_string())
            apply_class(c->style, cls.get<std::string>(), theme, local, where);
        else if (cls.is_array()) {
            for (auto& one : cls)
                apply_class(c->style, str(one, where, "class"), theme, local, where);
        } else
            fail(where, "class must be a text or a list");
    }

    for (auto& [k, v] : node.items()) {
        if (k == "type" || k == "name" || k == "class" || k == "children") continue;
        if (k == "visible")
            c->visible =
                v.is_boolean() ? v.get<bool>() : (fail(where, "visible must be true/false"), true);
        else if (k == "disabled")
            c->disabled = v.is_boolean() ? v.get<bool>()
                                         : (fail(where, "disabled must be true/false"), false);
        else if (k == "flat")
            c->flat = v.is_boolean() && v.get<bool>();
        else if (k == "toggle")
            c->toggle_mode = v.is_boolean() && v.get<bool>();
        else if (k == "clip")
            c->clip = v.is_boolean() && v.get<bool>();
        else if (k == "keep_room")
            c->keep_room = v.is_boolean() && v.get<bool>();
        else if (k == "mirror_rtl")
            c->mirror_rtl = v.is_boolean() && v.get<bool>();
        else if (k == "text")
            c->text = str(v, where, "text");
        else if (k == "wrap")
            c->wrap = v.is_boolean() && v.get<bool>();
        else if (k == "placeholder")
            c->placeholder = str(v, where, "placeholder");
        else if (k == "max_lines") {
            float n = num(v, where, "max_lines");
            if (n < 1 || n > 100) fail(where, "max_lines out of range");
            c->max_lines = static_cast<int>(n);
        } else if (k == "max_length") {
            float n = num(v, where, "max_length");
            if (n < 1 || n > 100000) fail(where, "max_length out of range");
            c->max_length = static_cast<size_t>(n);
        } else if (k == "translate")
            c->translate = v.is_boolean() && v.get<bool>();
        else if (k == "font") {
            if (!v.is_array() || v.size() != 2) fail(where, "font must be [file, size]");
            float size = num(v[1], where, "font size");
            if (size < 1 || size > 400) fail(where, "font size out of range");
            c->font =
                std::make_shared<Font>(Font{str(v[0], where, "font"), static_cast<int>(size)});
        } else if (k == "image")
            c->image = str(v, where, "image");
        else if (k == "keep_aspect")
            c->image_keep_aspect = v.is_boolean() && v.get<bool>();
        else if (k == "cover")
            c->image_cover = v.is_boolean() && v.get<bool>();
        else if (k == "text_align") {
            auto a = align_from_name(str(v, where, "text_align"));
            if (!a) fail(where, "text_align must be begin/center/end");
            c->text_align = *a;
        } else if (k == "style")
            apply_style(c->style, v, where);
        else if (k == "min_size")
            c->min_size = vec2(v, where, "min_size");
        else if (k == "pos")
            c->pos = vec2(v, where, "pos");
        else if (k == "size")
            c->size = vec2(v, where, "size");
        else if (k == "shrink_to")
            c->shrink_to = vec2(v, where, "shrink_to");
        else if (k == "offset")
            c->offset = vec2(v, where, "offset");
        else if (k == "place") {
            auto p = place_from_name(str(v, where, "place"));
            if (!p) fail(where, "unknown place");
            c->place = *p;
        } else if (k == "expand") {
            std::string e =
                v.is_boolean() ? (v.get<bool>() ? "both" : "none") : str(v, where, "expand");
            c->expand_h = e == "h" || e == "both";
            c->expand_v = e == "v" || e == "both";
        } else if (k == "cross") {
            auto a = align_from_name(str(v, where, "cross"));
            if (!a) fail(where, "cross must be begin/center/end/fill");
            c->cross = *a;
        } else if (k == "align") {
            auto a = align_from_name(str(v, where, "align"));
            if (!a) fail(where, "align must be begin/center/end");
            c->align = *a;
        } else if (k == "separation")
            c->separation = num(v, where, "separation");
        else if (k == "columns") {
            float n = num(v, where, "columns");
            if (n < 1 || n > 100) fail(where, "columns out of range");
            c->columns = static_cast<int>(n);
        } else if (k == "margin") {
            if (v.is_number()) {
                float m = num(v, where, "margin");
                for (float& x : c->margin)
                    x = m;
            } else if (v.is_array() && v.size() == 4) {
                for (size_t i = 0; i < 4; ++i)
                    c->margin[i] = num(v[i], where, "margin");
            } else
                fail(where, "margin must be a number or [l, t, r, b]");
        } else
            fail(where, "unknown key " + k);
    }

    if (node.contains("children")) {
        const json& kids = node.at("children");
        if (!kids.is_array()) fail(where, "children must be a list");
        for (auto& kid : kids)
            c->add(build(kid, cx, depth + 1, includes, where));
    }
    return c;
}

json parse_json(const std::string& text, const char* what) {
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) throw LayoutError(std::string(what) + ": not valid JSON");
    return j;
}

}  // namespace

Theme parse_theme(const std::string& text) {
    json j = parse_json(text, "theme");
    Theme t;
    if (!j.is_object()) throw LayoutError("theme: must be an object");
    if (j.contains("styles")) {
        if (!j["styles"].is_object()) throw LayoutError("theme: styles must be an object");
        t.styles = j["styles"];
        // Check every class once so a bad one fails here, not on first use.
        for (auto& [k, v] : t.styles.items()) {
            Style s;
            apply_style(s, v, "theme/" + k);
        }
    }
    if (j.contains("default_font")) {
        const json& f = j["default_font"];
        if (!f.is_array() || f.size() != 2 || !f[0].is_string() || !f[1].is_number_integer())
            throw LayoutError("theme: default_font must be [file, size]");
        t.default_font_file = f[0].get<std::string>();
        t.default_font_size = f[1].get<int>();
        if (t.default_font_size < 1 || t.default_font_size > 400)
            throw LayoutError("theme: default_font size out of range");
    }
    if (j.contains("colors")) {
        const json& c = j["colors"];
        if (!c.is_object()) throw LayoutError("theme: colors must be an object");
        auto color = [&c](const char* name, Color& into) {
            if (!c.contains(name)) return;
            auto parsed =
                c[name].is_string() ? parse_color(c[name].get<std::string>()) : std::nullopt;
            if (!parsed)
                throw LayoutError(std::string("theme: colors.") + name + " is not a colour");
            into = *parsed;
        };
        color("bars", t.colors.bars);
        color("label_text", t.colors.label_text);
        color("button_text", t.colors.button_text);
        color("button_face", t.colors.button_face);
    }
    if (j.contains("pixel_art")) {
        const json& p = j["pixel_art"];
        if (!p.is_array()) throw LayoutError("theme: pixel_art must be a list of path prefixes");
        for (const json& prefix : p) {
            if (!prefix.is_string() || prefix.get<std::string>().empty())
                throw LayoutError("theme: pixel_art must be a list of path prefixes");
            t.pixel_art.push_back(prefix.get<std::string>());
        }
    }
    return t;
}

// Settings may name a layout whose settings lie beneath them: shared values live once.
static json merged_settings(const Context& cx, const json& settings, int includes) {
    if (!settings.is_object()) throw LayoutError("layout: settings must be an object");
    if (!settings.contains("include")) return settings;
    json inc = read_included(cx, settings.at("include"), includes, "layout/settings");
    json out = inc.contains("settings") ? merged_settings(cx, inc["settings"], includes + 1)
                                        : json::object();
    for (auto& [k, v] : settings.items())
        if (k != "include") out[k] = v;
    return out;
}

Layout parse_layout(const std::string& text, const Theme& theme, const IncludeReader& include) {
    json j = parse_json(text, "layout");
    if (!j.is_object()) throw LayoutError("layout: must be an object");
    if (!j.contains("root")) throw LayoutError("layout: no root");
    json local = json::object();
    if (j.contains("styles")) {
        if (!j["styles"].is_object()) throw LayoutError("layout: styles must be an object");
        local = j["styles"];
    }
    Layout out;
    Context cx{theme, local, &include};
    out.root = build(j["root"], cx, 0, 0, "layout");
    if (j.contains("settings")) out.settings = merged_settings(cx, j["settings"], 0);
    return out;
}

std::unique_ptr<Control> build_control(const json& node, const Theme& theme, const json& local) {
    Context cx{theme, local, nullptr};
    return build(node, cx, 0, 0, "control");
}

}  // namespace ui
