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
#include "progress/daily.h"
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
                } else if (d == '\\' && i < line.size() && line[i] == 'n') {
                    // A text of two lines, as a label shows it.
                    w += '\n';
                    ++i;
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
// "+HH:MM" or "-HH:MM" as seconds east of UTC.
std::optional<int32_t> zone_offset(const std::string& w) {
    if (w.size() != 6 || (w[0] != '+' && w[0] != '-') || w[3] != ':') return std::nullopt;
    for (size_t i : {1, 2, 4, 5})
        if (w[i] < '0' || w[i] > '9') return std::nullopt;
    int h = (w[1] - '0') * 10 + (w[2] - '0'), m = (w[4] - '0') * 10 + (w[5] - '0');
    if (h > 14 || m > 59) return std::nullopt;
    int32_t secs = h * 3600 + m * 60;
    return w[0] == '-' ? -secs : secs;
}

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

// What a recording double holds past a check's mark.
std::vector<std::string> since(const std::vector<std::string>& all, size_t mark) {
    return std::vector<std::string>(all.begin() + static_cast<long>(mark), all.end());
}

bool holds(const std::vector<std::string>& v, const std::string& x) {
    return std::find(v.begin(), v.end(), x) != v.end();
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

    // One command line as its handler sees it.
    struct Step {
        std::string cmd;
        std::vector<std::string> words;  // words[0] is the command
        bool negate = false;
        std::string error;

        std::string arg(size_t i) const { return i < words.size() ? bare(words[i]) : ""; }
        // A check passes when `ok` differs from `not`; found: what the game showed instead.
        bool check(bool ok, const std::string& expected, const std::string& found) {
            if (ok != negate) return true;
            error = "expected " + std::string(negate ? "not " : "") + expected + ", found " + found;
            return false;
        }
        bool fail(std::string message) {
            error = std::move(message);
            return false;
        }
    };

    using Handler = bool (Runner::*)(Step&);
    struct Command {
        const char* name;
        size_t args;  // the fewest words after the command
        bool needs_screen;
        bool is_check;  // only checks may follow `not`
        Handler run;
    };

    // Every command of the scenario language, in the order the documentation lists them.
    static const std::vector<Command>& commands() {
        static const std::vector<Command> table = {
            // Setting up.
            {"seed", 1, false, false, &Runner::do_seed},
            {"device", 1, false, false, &Runner::do_device},
            {"start", 0, false, false, &Runner::do_start},
            {"restart", 0, false, false, &Runner::do_restart},
            {"guess", 2, false, false, &Runner::do_guess},
            {"set", 2, false, false, &Runner::do_set},
            {"corrupt", 0, false, false, &Runner::do_corrupt},
            {"write-raw", 1, false, false, &Runner::do_write_raw},
            {"delete-save", 0, false, false, &Runner::do_delete_save},
            {"date", 1, false, false, &Runner::do_date},
            {"zone", 1, false, false, &Runner::do_zone},
            {"probe", 1, false, false, &Runner::do_probe},
            {"disk", 1, false, false, &Runner::do_disk},
            {"page", 1, false, false, &Runner::do_page},
            {"install-offer", 0, false, false, &Runner::do_install_offer},
            {"copies", 1, false, false, &Runner::do_copies},
            {"touch-only", 0, false, false, &Runner::do_touch_only},
            {"set-setting", 3, false, false, &Runner::do_set_setting},
            // Acting.
            {"press", 1, false, false, &Runner::do_press},
            {"type", 1, false, false, &Runner::do_type},
            {"answer", 0, false, false, &Runner::do_answer},
            {"advance", 1, false, false, &Runner::do_advance},
            {"key", 1, true, false, &Runner::do_key},
            {"enter", 2, false, false, &Runner::do_enter},
            {"clipboard-answers", 0, false, false, &Runner::do_clipboard_answers},
            {"dump", 0, false, false, &Runner::do_dump},
            // Checking.
            {"screen", 1, false, true, &Runner::check_screen},
            {"visible", 1, false, true, &Runner::check_visible_or_enabled},
            {"enabled", 1, false, true, &Runner::check_visible_or_enabled},
            {"text", 2, false, true, &Runner::check_text},
            {"image", 2, false, true, &Runner::check_image},
            {"font", 3, false, true, &Runner::check_font},
            {"count", 2, true, true, &Runner::check_count},
            {"count-visible", 2, true, true, &Runner::check_count},
            {"console", 1, false, true, &Runner::check_console},
            {"stdout", 1, false, true, &Runner::check_console},
            {"stderr", 1, false, true, &Runner::check_console},
            {"sound", 1, false, true, &Runner::check_sound},
            {"sounds", 0, false, true, &Runner::check_sounds},
            {"muted", 0, false, true, &Runner::check_muted},
            {"opened", 1, false, true, &Runner::check_opened},
            {"ads", 0, false, true, &Runner::check_ads},
            {"db", 2, false, true, &Runner::check_record},
            {"saved", 2, false, true, &Runner::check_record},
            {"save-file", 1, false, true, &Runner::check_save_file},
            {"locale", 1, false, true, &Runner::check_locale},
            {"quit", 0, false, true, &Runner::check_quit},
            {"clipboard", 1, false, true, &Runner::check_clipboard},
            {"install-prompted", 0, false, true, &Runner::check_install_prompted},
        };
        return table;
    }

    static const Command* command_named(const std::string& name) {
        for (const Command& c : commands())
            if (name == c.name) return &c;
        return nullptr;
    }

    bool step(std::vector<std::string>& w, std::string& error) {
        Step s;
        if (bare(w[0]) == "not" && w.size() > 1) {
            s.negate = true;
            w.erase(w.begin());
        }
        s.cmd = bare(w[0]);
        s.words = w;
        const Command* c = command_named(s.cmd);
        if (s.negate && (!c || !c->is_check)) {
            error = "expected a check after not, found " + s.cmd;
            return false;
        }
        if (!c) {
            error = "expected a command, found unknown command " + s.cmd;
            return false;
        }
        if (w.size() < c->args + 1) {
            error = "expected " + std::to_string(c->args) + " argument(s) to " + s.cmd +
                    ", found " + std::to_string(w.size() - 1);
            return false;
        }
        if (c->needs_screen && !need_screen(error)) return false;
        bool ok = (this->*c->run)(s);
        if (!ok) error = s.error;
        return ok;
    }

    // Setting up.
    bool do_seed(Step& s) {
        hp_->random.seed(std::stoull(s.arg(1)));
        return true;
    }
    bool do_device(Step& s) {
        hp_->device.id = s.arg(1);
        return true;
    }
    bool do_start(Step&) {
        app().start();
        return true;
    }
    bool do_restart(Step&) {
        app_.reset();
        app().start();
        return true;
    }
    bool do_guess(Step& s) {
        auto& save = app().save_system();
        for (int k = std::stoi(s.arg(1)); k <= std::stoi(s.arg(2)); ++k)
            save.mark_guessed(k);
        save.save();
        return true;
    }
    bool do_set(Step& s) {
        auto v = value_of(s.words[2]);
        if (!v) return s.fail("expected a JSON value, found " + s.arg(2));
        return set_member(s.arg(1), *v);
    }
    bool do_corrupt(Step& s) {
        auto it = hp_->files.files.find(progress::SaveSystem::kFileName);
        if (it == hp_->files.files.end() || it->second.empty())
            return s.fail("expected a save file to corrupt, found none");
        it->second[it->second.size() / 2] ^= 0x5a;
        return true;
    }
    bool do_write_raw(Step& s) {
        progress::SaveStore store(hp_->files, hp_->device, progress::SaveSystem::kFileName);
        store.write(s.arg(1));
        return true;
    }
    bool do_delete_save(Step&) {
        hp_->files.remove(progress::SaveSystem::kFileName);
        return true;
    }
    bool do_date(Step& s) {
        auto day = progress::parse_date(s.arg(1));
        if (!day) return s.fail("expected a date YYYY-MM-DD, found " + s.arg(1));
        hp_->calendar.set_local_day(*day);
        return true;
    }
    // Travel: the instant stays, the zone's offset from UTC moves.
    bool do_zone(Step& s) {
        auto offset = zone_offset(s.arg(1));
        if (!offset) return s.fail("expected a UTC offset +HH:MM or -HH:MM, found " + s.arg(1));
        hp_->calendar.set_offset(*offset);
        return true;
    }
    bool do_probe(Step& s) {
        if (s.arg(1) == "ok")
            hp_->http.outcome = platform::HttpOutcome::Success;
        else if (s.arg(1) == "ssl")
            hp_->http.outcome = platform::HttpOutcome::TlsHandshakeError;
        else if (s.arg(1) == "fail" && s.words.size() >= 3 && whole_number(s.arg(2)))
            hp_->http.outcome = failure_outcome(std::stoi(s.arg(2)));
        else
            return s.fail("expected probe ok | probe fail CODE | probe ssl, found " +
                          join(s.words));
        return true;
    }

    // How every later change of the save folder ends: a full or read-only disk, no
    // permission, another copy of the game, something in the way, or fine again.
    bool do_disk(Step& s) {
        static const std::map<std::string, platform::FileProblem> kinds = {
            {"ok", platform::FileProblem::None},
            {"full", platform::FileProblem::Full},
            {"read-only", platform::FileProblem::ReadOnly},
            {"denied", platform::FileProblem::Denied},
            {"busy", platform::FileProblem::Busy},
            {"in-the-way", platform::FileProblem::InTheWay}};
        auto kind = kinds.find(s.arg(1));
        if (kind == kinds.end())
            return s.fail(
                "expected disk ok | full | read-only | denied | busy | in-the-way, found " +
                join(s.words));
        hp_->files.fail_with = kind->second;
        return true;
    }

    // The game runs in a browser page at this address.
    bool do_page(Step& s) {
        hp_->browser.page = s.arg(1);
        return true;
    }
    bool do_install_offer(Step&) {
        hp_->browser.install_prompt = true;
        return true;
    }
    // How the clipboard takes a copy from now on: at once, never, or when the browser answers.
    bool do_copies(Step& s) {
        auto& clipboard = hp_->clipboard;
        std::string mode = s.arg(1);
        if (mode != "ok" && mode != "refused" && mode != "later")
            return s.fail("expected copies ok | refused | later, found " + join(s.words));
        clipboard.copy_refused = mode == "refused";
        clipboard.answers_later = mode == "later";
        return true;
    }

    // A layout's setting as another build would ship it, from the screen's next opening.
    bool do_set_setting(Step& s) {
        std::string path = "assets/layouts/" + s.arg(1) + ".json";
        auto& assets = hp_->assets;
        auto it = assets.replaced.find(path);
        std::optional<std::string> text = it != assets.replaced.end()
                                              ? std::optional<std::string>(it->second)
                                              : assets.read(path);
        if (!text) return s.fail("expected a layout " + s.arg(1) + ", found none");
        auto v = value_of(s.words[3]);
        if (!v) return s.fail("expected a JSON value, found " + s.arg(3));
        json layout = json::parse(*text);
        layout["settings"][s.arg(2)] = *v;
        assets.replaced[path] = layout.dump();
        return true;
    }
    // A phone: a touch screen and no keyboard, until a key is typed.
    bool do_touch_only(Step&) {
        hp_->text_input.keyboard = false;
        return true;
    }

    // Acting.
    bool do_clipboard_answers(Step&) {
        hp_->clipboard.answer();
        return true;
    }
    bool do_press(Step& s) {
        ui::Control* c = resolve(s.arg(1), true, s.error);
        return c && press_control(*c, s.arg(1), s.error);
    }
    bool do_type(Step& s) { return type_text(s.arg(1), s.error); }
    bool do_answer(Step& s) { return answer(s.error); }
    bool do_advance(Step& s) {
        run_frames(std::stod(s.arg(1)));
        return true;
    }
    bool do_key(Step& s) {
        app_->key(s.arg(1));
        return true;
    }
    bool do_enter(Step& s) {
        std::string error;
        ui::Control* c = resolve(s.arg(1), true, error);
        if (!c) return s.fail(error);
        if (c->kind != ui::Kind::TextField)
            return s.fail("expected " + s.arg(1) + " to be a text field, found a " +
                          ui::kind_name(c->kind));
        if (!press_control(*c, s.arg(1), error)) return s.fail(error);
        // One character at a time, as keys arrive.
        for (const std::string& ch : puzzle::characters(s.arg(2)))
            app_->text(ch);
        return true;
    }
    bool do_dump(Step&) {
        if (app_ && app_->screen()) dump(app_->screen()->root(), 0);
        return true;
    }

    // Checking.
    bool check_screen(Step& s) {
        std::string now = app_ && app_->screen() ? app_->screen()->name() : "none";
        return s.check(now == s.arg(1), "screen " + s.arg(1), now);
    }
    bool check_visible_or_enabled(Step& s) {
        ui::Control* c = resolve(s.arg(1), false, s.error);
        if (!c) return false;
        bool visible = s.cmd == "visible";
        bool ok = visible ? c->is_visible_in_tree() : !c->disabled;
        return s.check(ok, s.arg(1) + " " + s.cmd, ok ? s.cmd : (visible ? "hidden" : "disabled"));
    }
    bool check_text(Step& s) {
        ui::Control* c = resolve(s.arg(1), false, s.error);
        if (!c) return false;
        std::string shown = app_->shown_text(*c);
        return s.check(shown == s.arg(2), "text \"" + s.arg(2) + "\" on " + s.arg(1),
                       "\"" + shown + "\"");
    }
    bool check_image(Step& s) {
        ui::Control* c = resolve(s.arg(1), false, s.error);
        if (!c) return false;
        return s.check(c->image == s.arg(2), "image \"" + s.arg(2) + "\" on " + s.arg(1),
                       "\"" + c->image + "\"");
    }
    bool check_font(Step& s) {
        ui::Control* c = resolve(s.arg(1), false, s.error);
        if (!c) return false;
        std::string have =
            c->font ? c->font->file + " " + std::to_string(c->font->size) : "no font";
        return s.check(have == s.arg(2) + " " + s.arg(3),
                       "font " + s.arg(2) + " " + s.arg(3) + " on " + s.arg(1), have);
    }
    bool check_count(Step& s) {
        int n = 0;
        bool all = s.cmd == "count";
        app_->screen()->root().walk([&](ui::Control& c) {
            if (glob(s.arg(1), c.name) && (all || c.is_visible_in_tree())) ++n;
        });
        return s.check(std::to_string(n) == s.arg(2), s.arg(2) + " controls matching " + s.arg(1),
                       std::to_string(n));
    }
    bool check_console(Step& s) {
        int stream = s.cmd == "console" ? -1 : s.cmd == "stderr" ? 1 : 0;
        return console_check(s.arg(1), stream, s.negate, s.error);
    }
    bool check_sound(Step& s) {
        auto& started = hp_->sound.started;
        auto fresh = since(started, sound_mark_);
        bool ok = holds(fresh, s.arg(1));
        std::string seen = join(fresh);
        if (ok != s.negate) sound_mark_ = started.size();
        return s.check(ok, "effect " + s.arg(1), seen.empty() ? "no effect" : seen);
    }
    bool check_sounds(Step& s) {
        auto& started = hp_->sound.started;
        std::vector<std::string> want(s.words.begin() + 1, s.words.end());
        for (auto& w : want)
            w = bare(w);
        auto seen = since(started, sound_mark_);
        bool ok = seen == want;
        if (ok != s.negate) sound_mark_ = started.size();
        return s.check(ok, "effects [" + join(want) + "]", "[" + join(seen) + "]");
    }
    bool check_muted(Step& s) {
        return s.check(hp_->sound.muted(), "muted output",
                       hp_->sound.muted() ? "muted" : "unmuted");
    }
    bool check_opened(Step& s) {
        auto& opened = hp_->browser.opened;
        auto fresh = since(opened, opened_mark_);
        bool ok = holds(fresh, s.arg(1));
        std::string seen = join(fresh);
        if (ok != s.negate) opened_mark_ = opened.size();
        return s.check(ok, "opened " + s.arg(1), seen.empty() ? "nothing opened" : seen);
    }
    bool check_ads(Step& s) {
        auto& calls = hp_->ads.calls;
        std::vector<std::string> want(s.words.begin() + 1, s.words.end());
        for (auto& w : want)
            w = bare(w);
        auto seen = since(calls, ads_mark_);
        ads_mark_ = calls.size();
        return s.check(seen == want, "ad calls [" + join(want) + "]", "[" + join(seen) + "]");
    }
    bool check_record(Step& s) {
        auto want = value_of(s.words[2]);
        if (!want) return s.fail("expected a JSON value, found " + s.arg(2));
        std::optional<json> record;
        if (s.cmd == "db")
            record = app().save_system().record();
        else
            record = saved_record();
        if (!record)
            return s.fail("expected a readable save file for " + s.cmd + " " + s.arg(1) +
                          ", found none");
        const json* have = at_path(*record, s.arg(1));
        return s.check(have && same_value(*have, *want),
                       s.cmd + " " + s.arg(1) + " = " + show(*want),
                       have ? show(*have) : "no such member");
    }
    bool check_save_file(Step& s) {
        if (s.arg(1) != "exists" && s.arg(1) != "missing")
            return s.fail("expected save-file exists | missing, found " + s.arg(1));
        bool exists = hp_->files.exists(progress::SaveSystem::kFileName);
        bool ok = s.arg(1) == "exists" ? exists : !exists;
        return s.check(ok, "save file " + s.arg(1), exists ? "it exists" : "it is missing");
    }
    bool check_locale(Step& s) {
        std::string have = app().translator().locale();
        return s.check(have == s.arg(1), "locale \"" + s.arg(1) + "\"", "\"" + have + "\"");
    }
    bool check_quit(Step& s) {
        return s.check(hp_->control.quit_requested, "a quit request",
                       hp_->control.quit_requested ? "one" : "none");
    }

    bool check_install_prompted(Step& s) {
        int n = hp_->browser.install_prompts;
        return s.check(n > 0, "the install prompt shown", std::to_string(n) + " prompts");
    }
    bool check_clipboard(Step& s) {
        const std::string& have = hp_->clipboard.content;
        return s.check(have == s.arg(1), "clipboard \"" + s.arg(1) + "\"", "\"" + have + "\"");
    }
    void dump(ui::Control& c, int depth) {
        out_ << std::string(static_cast<size_t>(depth) * 2, ' ') << c.name << " ["
             << ui::kind_name(c.kind) << "]" << (c.visible ? "" : " hidden")
             << (c.disabled ? " disabled" : "") << (c.focus_ring ? " ring" : "");
        // One line per control, as the end-to-end scripts read it: a new line shows as \n.
        std::string t;
        for (char ch : app_->shown_text(c))
            t += ch == '\n' ? std::string("\\n") : std::string(1, ch);
        if (!t.empty()) out_ << " \"" << t << "\"";
        if (!c.image.empty()) out_ << " image=" << c.image;
        // Where the layout put it, in canvas units: for aiming real clicks in end-to-end runs.
        out_ << " @" << c.rect.x << "," << c.rect.y << " " << c.rect.w << "x" << c.rect.h << "\n";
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
