#pragma once
// The platform services the game reaches. Each has an SDL implementation (platform/sdl,
// or platform/files for plain POSIX I/O) and a recording double (platform/headless).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Monotonic time for frames and timers, and wall time for seeding.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual int64_t now_us() const = 0;
    virtual uint64_t seed_value() const = 0;
};

// An instant and this device's distance from UTC at it, as the wall clock gives them.
struct WallTime {
    int64_t utc_seconds = 0;
    int32_t offset_seconds = 0;
    bool operator==(const WallTime&) const = default;
};

// The wall clock and time zone, for the local calendar date; it may jump (travel, a clock
// set by hand), so frames and timers never use it.
class Calendar {
  public:
    virtual ~Calendar() = default;
    virtual WallTime wall_now() const = 0;
};

// Where a shared text went: to the share sheet, onto the clipboard, or nowhere (the sheet
// was cancelled, or the clipboard refused the text).
enum class ShareEnd { Shared, Copied, Nowhere };

// The system clipboard (or the browser's), and the share sheet where there is one.
class Clipboard {
  public:
    virtual ~Clipboard() = default;
    virtual void set_text(const std::string& text) = 0;
    // What can be read at once: on the web, only what was copied in the page. "" when it
    // holds no text.
    virtual std::string text() const = 0;
    // Starts reading the system clipboard, which a browser answers later, and only where
    // the player allows it (else with text()); take_text gives the answer once.
    virtual void request_text() = 0;
    virtual std::optional<std::string> take_text() = 0;
    // Hands the text to the share sheet where there is one, else copies it; take_share_end
    // tells once how that ended.
    virtual void share(const std::string& text) = 0;
    // Copies the text as Share does without a sheet: take_share_end tells once whether it
    // reached the clipboard (Copied) or not (Nowhere).
    virtual void copy(const std::string& text) = 0;
    virtual std::optional<ShareEnd> take_share_end() = 0;
};

// Typed text for a text field: on a phone, starting it shows the on-screen keyboard.
class TextInput {
  public:
    virtual ~TextInput() = default;
    virtual void start() = 0;
    virtual void stop() = 0;
    // Whether the device likely has a physical keyboard (a desktop), not only a touch screen.
    virtual bool has_keyboard() const { return true; }
};

// Uniform whole numbers and shuffles; reseeded whenever a puzzle screen opens.
class Random {
  public:
    virtual ~Random() = default;
    virtual void seed(uint64_t value) = 0;
    // The game's "seed from the clock": tests pin it to the scenario's seed.
    virtual void seed_from_clock() = 0;
    // Uniform in [0, n); n > 0.
    virtual uint32_t below(uint32_t n) = 0;

    template <class T>
    void shuffle(std::vector<T>& v) {
        for (size_t i = v.size(); i > 1; --i) {
            size_t j = below(static_cast<uint32_t>(i));
            std::swap(v[i - 1], v[j]);
        }
    }
};

// Why a file operation did not do what was asked, in terms a player can be told.
enum class FileProblem {
    None,
    Missing,      // nothing at the name
    NotAFile,     // a directory, FIFO, device or socket stands at the name
    TooLarge,     // larger than the reader allows
    ReadOnly,     // the folder or its disk takes no writes
    Full,         // no space or no inodes left
    Denied,       // no permission
    PathTooLong,  // the folder's path or a name in it is longer than the system allows
    InTheWay,     // something the write cannot replace stands where it must go
    Busy,         // another running copy of the game holds the folder
    Exists,       // a move found its target name taken
    Failed,       // an input/output error or anything else
};

struct FileResult {
    FileProblem problem = FileProblem::None;
    std::string detail;  // the operation, the name and the system's words, for the console
    bool ok() const { return problem == FileProblem::None; }
};

// Whole files in the per-user data directory, by plain file name.
class Files {
  public:
    virtual ~Files() = default;
    // Something, of whatever kind, stands at the name.
    virtual bool exists(const std::string& name) const = 0;
    virtual FileResult remove(const std::string& name) = 0;
    // Reads a regular file of at most max_bytes. A file that does not begin with
    // must_begin_with is read no further: `out` then holds only its first bytes.
    virtual FileResult read(const std::string& name, std::string& out, size_t max_bytes,
                            std::string_view must_begin_with = {}) const = 0;
    // Replaces the file so that a crash leaves the old content or the new, never a mix.
    virtual FileResult write_atomic(const std::string& name, std::string_view bytes) = 0;
    // Moves a file to a free name; never replaces what stands at `to` (Exists).
    virtual FileResult rename(const std::string& from, const std::string& to) = 0;
    // Takes the folder for this process alone; Busy while another copy of the game has it.
    virtual FileResult claim() { return {}; }
    // Whether the folder is kept when the device runs short of space: false once a browser
    // refused to keep it for good, none where nothing is asked (a disk of its own).
    virtual std::optional<bool> kept_under_pressure() const { return std::nullopt; }
    // What the storage did on its own since the last call, after the writes were told kept:
    // false when it began refusing them (a sync that failed or never ended), true when it
    // took them again; none when nothing changed.
    virtual std::optional<bool> take_storage_change() { return std::nullopt; }
};

// The text that identifies this device; the save file's pass phrase.
class DeviceId {
  public:
    virtual ~DeviceId() = default;
    virtual std::string device_id() const = 0;
};

// Read-only asset root ("assets/...") plus mounted packs ("pg.zip:100.webp").
class Assets {
  public:
    virtual ~Assets() = default;
    virtual bool mount(const std::string& pack) = 0;
    virtual bool exists(const std::string& path) const = 0;
    virtual std::optional<std::string> read(const std::string& path) const = 0;
    // A "file://" address of an asset lying as a plain file on this device, which the system
    // browser can show; none where assets are not files of their own (packs, tests).
    virtual std::optional<std::string> file_url(const std::string& /*path*/) const {
        return std::nullopt;
    }
};

// Sound effects by name and the master mute.
class Sound {
  public:
    virtual ~Sound() = default;
    // The effects the game will play, each from assets/sounds/<name>.wav; told once, at start.
    virtual void use_effects(const std::vector<std::string>& names) = 0;
    virtual void play(const std::string& effect) = 0;
    virtual void set_muted(bool muted) = 0;
    virtual bool muted() const = 0;
};

class Browser {
  public:
    virtual ~Browser() = default;
    virtual void open_url(const std::string& url) = 0;
    // The address of the page the game runs in; "" outside a browser.
    virtual std::string page_address() const { return {}; }
    // Whether the game runs in a web page, which can be added to a home screen.
    virtual bool in_web_page() const { return false; }
    // Shows the browser's own install prompt where it offered one; false where it has none.
    virtual bool prompt_install() { return false; }
};

// Console lines: notes to standard output, problems to the error stream.
class Console {
  public:
    virtual ~Console() = default;
    virtual void out(const std::string& line) = 0;
    virtual void err(const std::string& line) = 0;
};

// How a probe request ended, by the game's outcome codes.
enum class HttpOutcome {
    Success = 0,
    ChunkedBodySizeMismatch = 1,
    CantConnect = 2,
    CantResolve = 3,
    ConnectionError = 4,
    TlsHandshakeError = 5,
    NoResponse = 6,
    BodySizeLimitExceeded = 7,
    RequestFailed = 8,
    DownloadFileCantOpen = 9,
    DownloadFileWriteError = 10,
    RedirectLimitReached = 11,
    Other = 12,  // a time-out included: gives no event
};

// One GET at a time, polled from the frame loop.
class Http {
  public:
    virtual ~Http() = default;
    // False (and nothing sent) while a request is pending.
    virtual bool start_get(const std::string& url) = 0;
    // The outcome of the pending request once it has ended.
    virtual std::optional<HttpOutcome> poll() = 0;
};

// An ad network's banner; does nothing where there is none.
class Ads {
  public:
    virtual ~Ads() = default;
    virtual void hide() = 0;
    virtual void load() = 0;
    virtual void fit() = 0;
};

class AppControl {
  public:
    virtual ~AppControl() = default;
    virtual void quit() = 0;
    // The system's preferred languages, most wanted first ("it", "pt-BR").
    virtual std::vector<std::string> preferred_locales() const = 0;
    // The browser or desktop asks applications for less motion.
    virtual bool prefers_reduced_motion() const { return false; }
};

// Font faces and text and image metrics for layout. Faces are read once and cached.
// Faces for the characters a control's own face lacks, by script; the game names them.
struct FallbackFaces {
    std::string devanagari, bengali, japanese, chinese;
    // Everything else (Latin, Cyrillic, Greek, Arabic), and the last try for any character.
    std::string last_resort;
};

class Fonts {
  public:
    virtual ~Fonts() = default;
    virtual void set_fallback_faces(const FallbackFaces& faces) = 0;
    // Han characters with no kana beside them take the Japanese face instead of the Chinese
    // one (while the game speaks Japanese).
    virtual void prefer_japanese(bool on) = 0;
    // Makes the face available; true when it can be used. A cached face reads no file.
    virtual bool load_face(const std::string& file) = 0;
    struct Size {
        float w = 0, h = 0;
    };
    // wrap_width > 0: the text is broken into lines no wider than that.
    virtual Size measure_text(const std::string& file, int size, std::string_view text,
                              float wrap_width = 0) = 0;
    // Pixel size of an image asset; {0,0} when it cannot be read.
    virtual Size image_size(const std::string& path) = 0;
};

}  // namespace platform
