#pragma once
// Recording doubles of every platform service, for tests and the scenario runner.

#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace headless {

// Time moves only when a test says so.
class ManualClock : public platform::Clock {
  public:
    int64_t now_us() const override { return now_; }
    uint64_t seed_value() const override { return static_cast<uint64_t>(now_); }
    void set(int64_t us) { now_ = us; }
    void advance(int64_t us) { now_ += us; }

  private:
    int64_t now_ = 0;
};

// Deterministic: seeding "from the clock" reuses the seed the test gave.
class SeededRandom : public platform::Random {
  public:
    explicit SeededRandom(uint64_t seed = 1) : seed_(seed), gen_(seed) {}
    void seed(uint64_t value) override {
        seed_ = value;
        gen_.seed(value);
    }
    void seed_from_clock() override { gen_.seed(seed_); }
    uint32_t below(uint32_t n) override {
        return static_cast<uint32_t>(std::uniform_int_distribution<uint64_t>(0, n - 1)(gen_));
    }

  private:
    uint64_t seed_;
    std::mt19937_64 gen_;
};

class MemoryFiles : public platform::Files {
  public:
    std::optional<bool> kept_under_pressure() const override { return kept; }
    std::optional<bool> kept;  // as a browser answered, where a test says so
    std::optional<bool> take_storage_change() override { return std::exchange(storage_change, {}); }
    std::optional<bool> storage_change;  // told once, where a test says so
    bool exists(const std::string& name) const override { return files.count(name) != 0; }
    platform::FileResult remove(const std::string& name) override {
        if (fail_with != platform::FileProblem::None) return failure();
        if (files.erase(name) == 0) return {platform::FileProblem::Missing, name + ": missing"};
        return {};
    }
    platform::FileResult read(const std::string& name, std::string& out, size_t max_bytes,
                              std::string_view must_begin_with = {}) const override {
        out.clear();
        auto it = files.find(name);
        if (it == files.end()) return {platform::FileProblem::Missing, name + ": missing"};
        if (it->second.size() > max_bytes) return {platform::FileProblem::TooLarge, name};
        out = std::string_view(it->second).starts_with(must_begin_with)
                  ? it->second
                  : it->second.substr(0, must_begin_with.size());
        return {};
    }
    platform::FileResult write_atomic(const std::string& name, std::string_view bytes) override {
        if (fail_with != platform::FileProblem::None) return failure();
        files[name] = std::string(bytes);
        ++writes;
        return {};
    }
    platform::FileResult rename(const std::string& from, const std::string& to) override {
        if (fail_with != platform::FileProblem::None) return failure();
        auto it = files.find(from);
        if (it == files.end()) return {platform::FileProblem::Missing, from + ": missing"};
        if (files.count(to)) return {platform::FileProblem::Exists, to + ": exists"};
        files[to] = it->second;
        files.erase(from);
        return {};
    }
    // The whole content, or nullopt; for tests.
    std::optional<std::string> content(const std::string& name) const {
        auto it = files.find(name);
        if (it == files.end()) return std::nullopt;
        return it->second;
    }
    std::map<std::string, std::string> files;
    // Every change fails with this problem while it is set (a full disk, say).
    platform::FileProblem fail_with = platform::FileProblem::None;
    int writes = 0;

  private:
    platform::FileResult failure() const { return {fail_with, "the test's files refuse"}; }
};

class FixedDevice : public platform::DeviceId {
  public:
    explicit FixedDevice(std::string id = "test-device") : id(std::move(id)) {}
    std::string device_id() const override { return id; }
    std::string id;
};

// Reads assets from the source tree; mounts are recorded and make "pack:name" paths readable.
class DirAssets : public platform::Assets {
  public:
    explicit DirAssets(std::string root);
    bool mount(const std::string& pack) override;
    bool exists(const std::string& path) const override;
    std::optional<std::string> read(const std::string& path) const override;
    // A page of the assets as a browser would be given it; the root is left out, so a test
    // reads the same address on every machine.
    std::optional<std::string> file_url(const std::string& path) const override;
    std::vector<std::string> mounts;
    mutable int reads = 0;
    // Texts a test puts in place of shipped files, by path (a layout with other settings).
    std::map<std::string, std::string> replaced;

  private:
    std::string root_;
    std::map<std::string, std::map<std::string, std::string>> packs_;
};

class RecordingSound : public platform::Sound {
  public:
    void use_effects(const std::vector<std::string>& names) override { effects = names; }
    void play(const std::string& effect) override { started.push_back(effect); }
    void set_muted(bool m) override { muted_ = m; }
    std::vector<std::string> effects;
    bool muted() const override { return muted_; }
    std::vector<std::string> started;

  private:
    bool muted_ = false;
};

class RecordingBrowser : public platform::Browser {
  public:
    void open_url(const std::string& url) override { opened.push_back(url); }
    std::string page_address() const override { return page; }
    bool in_web_page() const override { return !page.empty(); }
    bool prompt_install() override {
        if (!install_prompt) return false;
        ++install_prompts;
        return true;
    }
    std::vector<std::string> opened;
    // Set, the game runs as in a browser at this address.
    std::string page;
    // The browser offers its install prompt; how often the game showed it.
    bool install_prompt = false;
    int install_prompts = 0;
};

class RecordingConsole : public platform::Console {
  public:
    struct Line {
        bool error;
        std::string text;
    };
    void out(const std::string& line) override { lines.push_back({false, line}); }
    void err(const std::string& line) override { lines.push_back({true, line}); }
    std::vector<Line> lines;
};

// Every request ends on the next poll with the outcome the test chose.
class ScriptedHttp : public platform::Http {
  public:
    bool start_get(const std::string& url) override;
    std::optional<platform::HttpOutcome> poll() override;
    platform::HttpOutcome outcome = platform::HttpOutcome::Success;
    // Polls a request stays pending before it ends (0: ends at the first poll).
    int latency_polls = 0;
    std::vector<std::string> requested;

  private:
    bool pending_ = false;
    int waited_ = 0;
};

class RecordingAds : public platform::Ads {
  public:
    void hide() override { calls.push_back("hide"); }
    void load() override { calls.push_back("load"); }
    void fit() override { calls.push_back("fit"); }
    std::vector<std::string> calls;
};

class RecordingControl : public platform::AppControl {
  public:
    void quit() override { quit_requested = true; }
    std::vector<std::string> preferred_locales() const override { return locales; }
    bool prefers_reduced_motion() const override { return reduced_motion; }
    bool quit_requested = false;
    bool reduced_motion = false;
    std::vector<std::string> locales{"en"};
};

// Faces are "read" once per file; text is measured from its length, images from their headers.
class MetricFonts : public platform::Fonts {
  public:
    explicit MetricFonts(const platform::Assets& assets) : assets_(assets) {}
    void set_fallback_faces(const platform::FallbackFaces& faces) override { fallback = faces; }
    void prefer_japanese(bool on) override { japanese = on; }
    bool load_face(const std::string& file) override;
    Size measure_text(const std::string& file, int size, std::string_view text,
                      float wrap_width = 0) override;
    Size image_size(const std::string& path) override;
    int face_reads = 0;
    platform::FallbackFaces fallback;
    bool japanese = false;

  private:
    const platform::Assets& assets_;
    std::set<std::string> faces_;
    std::map<std::string, Size> images_;
};

// Wall time runs with the manual clock from 2026-01-01 12:00 in UTC; a test may set another
// date (a clock set by hand) or another zone (travel: the instant stays, the offset moves).
class ManualCalendar : public platform::Calendar {
  public:
    static constexpr int64_t kStartDay = 20454;  // 2026-01-01
    explicit ManualCalendar(const ManualClock& clock) : clock_(clock) {}
    platform::WallTime wall_now() const override;
    // The local date becomes this one (days since 1970-01-01); the time of day stays.
    void set_local_day(int64_t day);
    void set_offset(int32_t seconds) { offset_ = seconds; }

  private:
    const ManualClock& clock_;
    int64_t base_ = kStartDay * 86400 + 12 * 3600;
    int32_t offset_ = 0;
};

// A clipboard that answers at once, or, like a browser's, only when the test says so; with
// a share sheet or without.
class RecordingClipboard : public platform::Clipboard {
  public:
    void set_text(const std::string& text) override {
        content = text;
        history.push_back(text);
    }
    std::string text() const override { return content; }
    void request_text() override {
        asked = true;
        if (!answers_later) answer();
    }
    std::optional<std::string> take_text() override { return std::exchange(read_, std::nullopt); }
    void share(const std::string& text) override {
        if (!share_sheet) {
            set_text(text);
            shared_ = platform::ShareEnd::Copied;
            return;
        }
        sheet_texts.push_back(text);
        sheet_open = true;
        if (!answers_later) answer();
    }
    void copy(const std::string& text) override {
        if (copy_refused) {
            shared_ = platform::ShareEnd::Nowhere;
            return;
        }
        set_text(text);
        copying = true;
        if (!answers_later) answer();
    }
    std::optional<platform::ShareEnd> take_share_end() override {
        return std::exchange(shared_, std::nullopt);
    }
    // The browser's answer: the clipboard read that was asked, the sheet closing as set.
    void answer() {
        if (asked) read_ = content;
        asked = false;
        if (sheet_open) shared_ = sheet_answer;
        sheet_open = false;
        if (copying) shared_ = platform::ShareEnd::Copied;
        copying = false;
    }

    std::string content;
    std::vector<std::string> history;
    bool answers_later = false;
    bool share_sheet = false;
    platform::ShareEnd sheet_answer = platform::ShareEnd::Shared;
    std::vector<std::string> sheet_texts;
    bool asked = false;
    bool sheet_open = false;
    // A copy waiting for the browser's answer; a clipboard that refuses every copy.
    bool copying = false;
    bool copy_refused = false;

  private:
    std::optional<std::string> read_;
    std::optional<platform::ShareEnd> shared_;
};

class RecordingTextInput : public platform::TextInput {
  public:
    void start() override { active = true; }
    void stop() override { active = false; }
    bool has_keyboard() const override { return keyboard; }
    bool active = false;
    bool keyboard = true;
};

// All the doubles together, with the Platform that App takes.
struct HeadlessPlatform {
    explicit HeadlessPlatform(const std::string& asset_root);
    ManualClock clock;
    SeededRandom random;
    MemoryFiles files;
    FixedDevice device;
    DirAssets assets;
    RecordingSound sound;
    RecordingBrowser browser;
    RecordingConsole console;
    ScriptedHttp http;
    RecordingAds ads;
    RecordingControl control;
    MetricFonts fonts;
    ManualCalendar calendar{clock};
    RecordingClipboard clipboard;
    RecordingTextInput text_input;
    platform::Platform platform;
};

// Width and height of a WebP image from its header; {0,0} when it is not one.
platform::Fonts::Size webp_size(std::string_view bytes);

}  // namespace headless
