#include "tests/scenario/runner.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "game/game.h"
#include "platform/headless/headless.h"
#include "progress/save_store.h"
#include "progress/save_system.h"
#include "puzzle/board.h"
#include "puzzle/puzzle_screen.h"

namespace scenario {

bool split_words(const std::string& line, std::vector<std::string>& words) {
    words.clear();
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (c == '#') break;
        std::string w;
        if (c == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i++];
                if (d == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    w += line[i++];
                } else if (d == '"') {
                    closed = true;
                    break;
                } else {
                    w += d;
                }
            }
            if (!closed) return false;
            // A quoted word keeps a marker so VALUE parsing can tell "80" from 80.
            words.push_back("\x01" + w);
            continue;
        }
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            w += line[i++];
        words.push_back(w);
    }
    return true;
}

namespace {

using nlohmann::json;

bool quoted(const std::string& w) {
    return !w.empty() && w[0] == '\x01';
}
std::string bare(const std::string& w) {
    return quoted(w) ? w.substr(1) : w;
}

// A VALUE: a quoted word is a JSON text, an unquoted word is read as JSON.
std::optional<json> value_of(const std::string& w) {
    if (quoted(w)) return json(bare(w));
    json j = json::parse(w, nullptr, false);
    if (j.is_discarded()) return std::nullopt;
    return j;
}

bool same_value(const json& a, const json& b) {
    if (a.is_number() && b.is_number()) return a.get<double>() == b.get<double>();
    return a == b;
}

bool glob(const std::string& pattern, const std::string& text) {
    std::function<bool(size_t, size_t)> m = [&](size_t p, size_t t) -> bool {
        if (p == pattern.size()) return t == text.size();
        if (pattern[p] == '*') {
            for (size_t k = t; k <= text.size(); ++k)
                if (m(p + 1, k)) return true;
            return false;
        }
        return t < text.size() && pattern[p] == text[t] && m(p + 1, t + 1);
    };
    return m(0, 0);
}

std::string join(const std::vector<std::string>& v, size_t from = 0) {
    std::string out;
    for (size_t i = from; i < v.size(); ++i)
        out += (i > from ? " " : "") + v[i];
    return out;
}

bool whole_number(const std::string& w) {
    return !w.empty() && w.size() < 6 && w.find_first_not_of("0123456789") == std::string::npos;
}

// The outcome behind an outcome code; a code outside the probe's table is an outcome that
// gives no event, as a time-out does.
platform::HttpOutcome failure_outcome(int code) {
    bool known = code >= static_cast<int>(platform::HttpOutcome::Success) &&
                 code <= static_cast<int>(platform::HttpOutcome::RedirectLimitReached);
    return known ? static_cast<platform::HttpOutcome>(code) : platform::HttpOutcome::Other;
}

// Only checks may be negated; `not press` would act all the same.
bool is_check(const std::string& cmd) {
    static const char* const kChecks[] = {
        "screen",        "visible", "enabled", "text",   "image",     "font",   "count",
        "count-visible", "console", "stdout",  "stderr", "sound",     "sounds", "muted",
        "opened",        "ads",     "db",      "saved",  "save-file", "locale", "quit"};
    for (const char* c : kChecks)
        if (cmd == c) return true;
    return false;
}

std::string show(const json& j) {
    return j.dump();
}

class Runner {
  public:
    Runner(const std::string& file, std::ostream& out)
        : file_(file),
          out_(out),
          hp_(std::make_unique<headless::HeadlessPlatform>(QUIZ_SOURCE_DIR)) {
        hp_->random.seed(1);
    }

    Outcome run(const std::string& text) {
        std::istringstream in(text);
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            std::vector<std::string> words;
            if (!split_words(line, words)) {
                fail(number, "a closing quote", "an unterminated quote");
                break;
            }
            if (words.empty()) continue;
            std::string error;
            bool ok = false;
            try {
                ok = step(words, error);
            } catch (const std::exception& e) {
                error = std::string("expected the step to run, found the app failing: ") + e.what();
            }
            if (!ok) {
                failures_.push_back(file_ + ":" + std::to_string(number) + ": " + error);
                break;
            }
        }
        return {failures_.empty(), failures_};
    }

  private:
    void fail(int line, const std::string& expected, const std::string& found) {
        failures_.push_back(file_ + ":" + std::to_string(line) + ": expected " + expected +
                            ", found " + found);
    }

    shell::App& app() {
        if (!app_) app_ = std::make_unique<game::Game>(hp_->platform);
        return *app_;
    }

    bool need_screen(std::string& error) {
        if (!app_ || !app_->screen()) {
            error = "expected a started app, found none (use start)";
            return false;
        }
        return true;
    }

    // Resolves NAME or Parent/Child among the current screen's controls.
    ui::Control* resolve(const std::string& path, bool pressable, std::string& error) {
        if (!need_screen(error)) return nullptr;
        std::vector<std::string> steps;
        std::stringstream ss(path);
        for (std::string s; std::getline(ss, s, '/');)
            steps.push_back(s);
        if (steps.empty()) {
            error = "expected a control name, found nothing";
            return nullptr;
        }
        std::vector<ui::Control*> found;
        ui::Control& root = app_->screen()->root();
        root.walk([&](ui::Control& c) {
            if (c.name != steps.back() || (pressable && !c.is_pressable())) return;
            // Earlier steps must be ancestors, in order, each a descendant of the one before.
            size_t want = steps.size() - 1;
            for (ui::Control* a = c.parent(); a && want > 0; a = a->parent())
                if (a->name == steps[want - 1]) --want;
            if (want == 0) found.push_back(&c);
        });
        if (found.size() == 1) return found[0];
        error = "expected control " + path + ", found " +
                (found.empty() ? "not found"
                               : "ambiguous (" + std::to_string(found.size()) + " matches)");
        return nullptr;
    }

    std::optional<json> saved_record() {
        progress::SaveStore store(hp_->files, hp_->device, progress::SaveSystem::kFileName);
        auto r = store.read();
        if (r.status != progress::SaveStore::Status::Object) return std::nullopt;
        return r.value;
    }

    static const json* at_path(const json& root, const std::string& path) {
        const json* j = &root;
        std::stringstream ss(path);
        for (std::string part; std::getline(ss, part, '.');) {
            if (!j->is_object() || !j->contains(part)) return nullptr;
            j = &(*j)[part];
        }
        return j;
    }

    bool set_member(const std::string& path, const json& value) {
        auto& save = app().save_system();
        auto dot = path.find('.');
        if (dot == std::string::npos) {
            save.set_member(path, value);
        } else {
            json record = save.record();
            std::string key = path.substr(0, dot);
            if (!record.contains(key) || !record[key].is_object()) record[key] = json::object();
            record[key][path.substr(dot + 1)] = value;
            save.replace_record(std::move(record));
        }
        save.save();
        return true;
    }

    void run_frames(double seconds) {
        auto& clock = hp_->clock;
        int64_t start = clock.now_us();
        int64_t target = start + static_cast<int64_t>(std::llround(seconds * 1e6));
        for (int64_t i = 1;; ++i) {
            int64_t t = start + i * 1000000 / 60;
            if (t > target) t = target;
            clock.set(t);
            if (app_) app_->frame();
            if (t >= target) break;
        }
    }

    bool press_control(ui::Control& c, const std::string& name, std::string& error) {
        if (!c.is_visible_in_tree()) {
            error = "expected " + name + " to be pressable, found it hidden";
            return false;
        }
        if (c.disabled) {
            error = "expected " + name + " to be pressable, found it disabled";
            return false;
        }
        app_->press(c);
        return true;
    }

    bool type_text(const std::string& text, std::string& error) {
        for (const std::string& ch : puzzle::characters(text)) {
            if (!need_screen(error)) return false;
            ui::Control* best = nullptr;
            int best_n = 0;
            app_->screen()->root().walk([&](ui::Control& c) {
                if (c.name.rfind("ButtonD", 0) != 0 || !c.is_pressable()) return;
                std::string digits = c.name.substr(7);
                if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
                    return;
                int n = std::stoi(digits);
                if (!c.is_visible_in_tree() || c.disabled || app_->shown_text(c) != ch) return;
                if (!best || n < best_n) best = &c, best_n = n;
            });
            if (!best) {
                error = "expected a visible, enabled tile showing \"" + ch + "\", found none";
                return false;
            }
            app_->press(*best);
        }
        return true;
    }

    bool answer(std::string& error) {
        if (!need_screen(error)) return false;
        auto chars = puzzle::characters(puzzle::surname_on_show(app_->screen()));
        if (chars.empty()) {
            error = "expected a puzzle screen with a surname, found " + app_->screen()->name();
            return false;
        }
        // Only the empty slots are typed: revealed letters already stand in theirs.
        for (size_t k = 0; k < chars.size(); ++k) {
            ui::Control* slot = app_->screen()->find("ButtonU" + std::to_string(k));
            if (slot && (slot->disabled || !slot->text.empty())) continue;
            if (!type_text(chars[k], error)) return false;
            if (puzzle::surname_on_show(app_->screen()).empty()) break;
        }
        return true;
    }

    bool console_check(const std::string& want, int stream, bool negate, std::string& error) {
        auto& lines = hp_->console.lines;
        for (size_t i = console_mark_; i < lines.size(); ++i) {
            bool right_stream = stream < 0 || (stream == 1) == lines[i].error;
            if (right_stream && lines[i].text == want) {
                if (negate) {
                    error = "expected no line \"" + want + "\", found it";
                    return false;
                }
                console_mark_ = i + 1;
                return true;
            }
        }
        if (negate) return true;
        std::string seen;
        for (size_t i = console_mark_; i < lines.size(); ++i)
            seen += (seen.empty() ? "" : " | ") + lines[i].text;
        error = "expected the line \"" + want + "\", found " +
                (seen.empty() ? "no new line" : "\"" + seen + "\"");
        return false;
    }

    bool step(std::vector<std::string>& w, std::string& error) {
        bool negate = false;
        if (bare(w[0]) == "not" && w.size() > 1) {
            negate = true;
            w.erase(w.begin());
        }
        std::string cmd = bare(w[0]);
        if (negate && !is_check(cmd)) {
            error = "expected a check after not, found " + cmd;
            return false;
        }
        auto arg = [&](size_t i) { return i < w.size() ? bare(w[i]) : std::string(); };
        auto need = [&](size_t n) {
            if (w.size() >= n + 1) return true;
            error = "expected " + std::to_string(n) + " argument(s) to " + cmd + ", found " +
                    std::to_string(w.size() - 1);
            return false;
        };
        // Each check computes `ok` and a description of what it found.
        auto check = [&](bool ok, const std::string& expected, const std::string& found) {
            if (ok != negate) return true;
            error = "expected " + std::string(negate ? "not " : "") + expected + ", found " + found;
            return false;
        };

        if (cmd == "seed") {
            if (!need(1)) return false;
            hp_->random.seed(std::stoull(arg(1)));
            return true;
        }
        if (cmd == "device") {
            if (!need(1)) return false;
            hp_->device.id = arg(1);
            return true;
        }
        if (cmd == "start") {
            app().start();
            return true;
        }
        if (cmd == "restart") {
            app_.reset();
            app().start();
            return true;
        }
        if (cmd == "guess") {
            if (!need(2)) return false;
            auto& save = app().save_system();
            for (int k = std::stoi(arg(1)); k <= std::stoi(arg(2)); ++k)
                save.set_player_field(k, "INDOVINATO", "true");
            save.save();
            return true;
        }
        if (cmd == "set") {
            if (!need(2)) return false;
            auto v = value_of(w[2]);
            if (!v) {
                error = "expected a JSON value, found " + arg(2);
                return false;
            }
            return set_member(arg(1), *v);
        }
        if (cmd == "corrupt") {
            auto it = hp_->files.files.find(progress::SaveSystem::kFileName);
            if (it == hp_->files.files.end() || it->second.empty()) {
                error = "expected a save file to corrupt, found none";
                return false;
            }
            it->second[it->second.size() / 2] ^= 0x5a;
            return true;
        }
        if (cmd == "write-raw") {
            if (!need(1)) return false;
            progress::SaveStore store(hp_->files, hp_->device, progress::SaveSystem::kFileName);
            store.write(arg(1));
            return true;
        }
        if (cmd == "delete-save") {
            hp_->files.remove(progress::SaveSystem::kFileName);
            return true;
        }
        if (cmd == "probe") {
            if (!need(1)) return false;
            if (arg(1) == "ok")
                hp_->http.outcome = platform::HttpOutcome::Success;
            else if (arg(1) == "ssl")
                hp_->http.outcome = platform::HttpOutcome::TlsHandshakeError;
            else if (arg(1) == "fail" && w.size() >= 3 && whole_number(arg(2)))
                hp_->http.outcome = failure_outcome(std::stoi(arg(2)));
            else {
                error = "expected probe ok | probe fail CODE | probe ssl, found " + join(w);
                return false;
            }
            return true;
        }
        if (cmd == "press") {
            if (!need(1)) return false;
            ui::Control* c = resolve(arg(1), true, error);
            return c && press_control(*c, arg(1), error);
        }
        if (cmd == "type") {
            if (!need(1)) return false;
            return type_text(arg(1), error);
        }
        if (cmd == "answer") return answer(error);
        if (cmd == "advance") {
            if (!need(1)) return false;
            run_frames(std::stod(arg(1)));
            return true;
        }
        if (cmd == "key") {
            if (!need(1) || !need_screen(error)) return false;
            app_->key(arg(1));
            return true;
        }
        if (cmd == "dump") {
            if (app_ && app_->screen()) dump(app_->screen()->root(), 0);
            return true;
        }

        // Checks.
        if (cmd == "screen") {
            if (!need(1)) return false;
            std::string now = app_ && app_->screen() ? app_->screen()->name() : "none";
            return check(now == arg(1), "screen " + arg(1), now);
        }
        if (cmd == "visible" || cmd == "enabled") {
            if (!need(1)) return false;
            ui::Control* c = resolve(arg(1), false, error);
            if (!c) return false;
            bool ok = cmd == "visible" ? c->is_visible_in_tree() : !c->disabled;
            return check(ok, arg(1) + " " + cmd,
                         ok ? cmd : (cmd == "visible" ? "hidden" : "disabled"));
        }
        if (cmd == "text") {
            if (!need(2)) return false;
            ui::Control* c = resolve(arg(1), false, error);
            if (!c) return false;
            std::string shown = app_->shown_text(*c);
            return check(shown == arg(2), "text \"" + arg(2) + "\" on " + arg(1),
                         "\"" + shown + "\"");
        }
        if (cmd == "image") {
            if (!need(2)) return false;
            ui::Control* c = resolve(arg(1), false, error);
            if (!c) return false;
            return check(c->image == arg(2), "image \"" + arg(2) + "\" on " + arg(1),
                         "\"" + c->image + "\"");
        }
        if (cmd == "font") {
            if (!need(3)) return false;
            ui::Control* c = resolve(arg(1), false, error);
            if (!c) return false;
            std::string have =
                c->font ? c->font->file + " " + std::to_string(c->font->size) : "no font";
            return check(have == arg(2) + " " + arg(3),
                         "font " + arg(2) + " " + arg(3) + " on " + arg(1), have);
        }
        if (cmd == "count" || cmd == "count-visible") {
            if (!need(2) || !need_screen(error)) return false;
            int n = 0;
            app_->screen()->root().walk([&](ui::Control& c) {
                if (glob(arg(1), c.name) && (cmd == "count" || c.is_visible_in_tree())) ++n;
            });
            return check(std::to_string(n) == arg(2), arg(2) + " controls matching " + arg(1),
                         std::to_string(n));
        }
        if (cmd == "console" || cmd == "stdout" || cmd == "stderr") {
            if (!need(1)) return false;
            return console_check(arg(1),
                                 cmd == "console"  ? -1
                                 : cmd == "stderr" ? 1
                                                   : 0,
                                 negate, error);
        }
        // What a recording double holds past a check's mark.
        auto since = [](const std::vector<std::string>& all, size_t mark) {
            return std::vector<std::string>(all.begin() + static_cast<long>(mark), all.end());
        };
        auto holds = [](const std::vector<std::string>& v, const std::string& x) {
            return std::find(v.begin(), v.end(), x) != v.end();
        };
        if (cmd == "sound") {
            if (!need(1)) return false;
            auto& started = hp_->sound.started;
            auto fresh = since(started, sound_mark_);
            bool ok = holds(fresh, arg(1));
            std::string seen = join(fresh);
            if (ok != negate) sound_mark_ = started.size();
            return check(ok, "effect " + arg(1), seen.empty() ? "no effect" : seen);
        }
        if (cmd == "sounds") {
            auto& started = hp_->sound.started;
            std::vector<std::string> want;
            for (size_t i = 1; i < w.size(); ++i)
                want.push_back(bare(w[i]));
            auto seen = since(started, sound_mark_);
            bool ok = seen == want;
            if (ok != negate) sound_mark_ = started.size();
            return check(ok, "effects [" + join(want) + "]", "[" + join(seen) + "]");
        }
        if (cmd == "muted")
            return check(hp_->sound.muted(), "muted output",
                         hp_->sound.muted() ? "muted" : "unmuted");
        if (cmd == "opened") {
            if (!need(1)) return false;
            auto& opened = hp_->browser.opened;
            auto fresh = since(opened, opened_mark_);
            bool ok = holds(fresh, arg(1));
            std::string seen = join(fresh);
            if (ok != negate) opened_mark_ = opened.size();
            return check(ok, "opened " + arg(1), seen.empty() ? "nothing opened" : seen);
        }
        if (cmd == "ads") {
            auto& calls = hp_->ads.calls;
            std::vector<std::string> want;
            for (size_t i = 1; i < w.size(); ++i)
                want.push_back(bare(w[i]));
            auto seen = since(calls, ads_mark_);
            ads_mark_ = calls.size();
            return check(seen == want, "ad calls [" + join(want) + "]", "[" + join(seen) + "]");
        }
        if (cmd == "db" || cmd == "saved") {
            if (!need(2)) return false;
            auto want = value_of(w[2]);
            if (!want) {
                error = "expected a JSON value, found " + arg(2);
                return false;
            }
            std::optional<json> record;
            if (cmd == "db")
                record = app().save_system().record();
            else
                record = saved_record();
            if (!record) {
                error = "expected a readable save file for " + cmd + " " + arg(1) + ", found none";
                return false;
            }
            const json* have = at_path(*record, arg(1));
            return check(have && same_value(*have, *want), cmd + " " + arg(1) + " = " + show(*want),
                         have ? show(*have) : "no such member");
        }
        if (cmd == "save-file") {
            if (!need(1)) return false;
            bool exists = hp_->files.exists(progress::SaveSystem::kFileName);
            if (arg(1) != "exists" && arg(1) != "missing") {
                error = "expected save-file exists | missing, found " + arg(1);
                return false;
            }
            bool ok = arg(1) == "exists" ? exists : !exists;
            return check(ok, "save file " + arg(1), exists ? "it exists" : "it is missing");
        }
        if (cmd == "locale") {
            if (!need(1)) return false;
            std::string have = app().translator().locale();
            return check(have == arg(1), "locale \"" + arg(1) + "\"", "\"" + have + "\"");
        }
        if (cmd == "quit")
            return check(hp_->control.quit_requested, "a quit request",
                         hp_->control.quit_requested ? "one" : "none");

        error = "expected a command, found unknown command " + cmd;
        return false;
    }

    void dump(ui::Control& c, int depth) {
        out_ << std::string(static_cast<size_t>(depth) * 2, ' ') << c.name << " ["
             << ui::kind_name(c.kind) << "]" << (c.visible ? "" : " hidden")
             << (c.disabled ? " disabled" : "");
        std::string t = app_->shown_text(c);
        if (!t.empty()) out_ << " \"" << t << "\"";
        if (!c.image.empty()) out_ << " image=" << c.image;
        out_ << "\n";
        for (auto& k : c.children())
            dump(*k, depth + 1);
    }

    std::string file_;
    std::ostream& out_;
    std::unique_ptr<headless::HeadlessPlatform> hp_;
    std::unique_ptr<shell::App> app_;
    std::vector<std::string> failures_;
    size_t console_mark_ = 0, sound_mark_ = 0, opened_mark_ = 0, ads_mark_ = 0;
};

}  // namespace

Outcome run(const std::string& file, const std::string& text, std::ostream& out) {
    Runner r(file, out);
    return r.run(text);
}

}  // namespace scenario
