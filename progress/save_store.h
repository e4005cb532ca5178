#pragma once
// The encrypted container of the save file: header, Argon2id key, XChaCha20-Poly1305 body.
// The byte layout is written down in docs/save-format.md; keep the two in step.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/services.h"
#include "platform/worker.h"
#include "progress/record_parse.h"

namespace progress {

namespace container {
inline constexpr char kMagic[8] = {'Q', 'U', 'I', 'Z', 'S', 'A', 'V', 'E'};
inline constexpr uint32_t kVersion = 1;
inline constexpr size_t kSaltBytes = 16;
inline constexpr size_t kNonceBytes = 24;
inline constexpr size_t kKeyBytes = 32;
inline constexpr size_t kTagBytes = 16;
inline constexpr size_t kHeaderBytes = 8 + 4 + 4 + 8 + kSaltBytes + kNonceBytes;  // 64
// Limits for new files: start-up time and memory are budgeted on a phone.
inline constexpr uint32_t kOpsLimit = 2;
inline constexpr uint64_t kMemLimit = 8u << 20;
// Limits beyond these in a header are refused, so a crafted file costs at most four times a
// normal start; writes always go back to the limits above.
inline constexpr uint32_t kMaxOpsLimit = 2 * kOpsLimit;
inline constexpr uint64_t kMaxMemLimit = 2 * kMemLimit;
// A save is some 60 KB; a larger file than this is not one, and is never read whole.
inline constexpr size_t kMaxFileBytes = 16u << 20;
}  // namespace container

// Whether progress reaches its file, for what the player is told: the reason while saves
// fail, and a count that grows at every failed save and when saving works again.
struct SaveHealth {
    platform::FileProblem problem = platform::FileProblem::None;
    int news = 0;
    bool failing() const { return problem != platform::FileProblem::None; }
};

class SaveStore {
  public:
    // Unreadable: the content is not a record of ours (damage, another device, too large).
    // Unavailable: the file cannot be read for a reason that is not its content (no
    // permission, an I/O error, not a regular file); it is neither kept aside nor replaced.
    enum class Status { Missing, Object, Unreadable, Unavailable };
    struct ReadResult {
        Status status = Status::Missing;
        nlohmann::json value;         // the record, when status is Object
        std::string text;             // its JSON text, when status is Object
        platform::FileResult reason;  // why, when status is Unavailable
    };
    struct WriteResult {
        platform::FileResult file;
        std::string kept_aside;  // where an unreadable file was moved before the write
        bool ok() const { return file.ok(); }
        explicit operator bool() const { return ok(); }
    };

    SaveStore(platform::Files& files, platform::DeviceId& device, std::string file_name);
    ~SaveStore();
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    // Reads and authenticates the file; Object only when the plaintext parses to a JSON object.
    ReadResult read();
    // The same read, into a record in place: on Object the record is the file's and `text`,
    // if given, its JSON text; otherwise the record is untouched and `reason` says why when
    // the status is Unavailable.
    // With `known`, a record in memory that the file differs from in a few members has
    // only those changed (see RecordParser::parse_object_into).
    Status read_into(nlohmann::json& record, std::string* text = nullptr,
                     platform::FileResult* reason = nullptr, KnownRecord* known = nullptr);
    // Starts the next read on a worker (key derivation, decryption, parse), so that it runs
    // while the caller does other work. Every operation below waits for it first; the next
    // read takes its result, and a write or remove before that read drops it.
    void read_ahead();
    // Encrypts and atomically replaces the file. An unreadable file is first moved aside to
    // the first free name of quarantine_name(1), quarantine_name(2), ...; none is replaced.
    WriteResult write(std::string_view json_text);

    bool exists() const;
    platform::FileResult remove();
    const std::string& file_name() const { return name_; }
    // "game-data.json.unreadable", then "game-data.json.unreadable.2" and so on.
    std::string quarantine_name(int number = 1) const;

  private:
    using Salt = std::array<unsigned char, container::kSaltBytes>;
    // What this store knows of the file on disk, so a save needs no extra read.
    enum class Known { Unknown, Missing, Unreadable, Unavailable, Ours };

    struct Header {
        uint32_t opslimit = 0;
        uint64_t memlimit = 0;
        Salt salt{};
    };

    // Waits for a read started ahead.
    void settle();
    Status read_now(nlohmann::json& record, std::string* text, platform::FileResult* reason,
                    KnownRecord* known);
    std::optional<std::string> decrypt(const std::string& bytes, Header& header);
    const unsigned char* key_for(const std::string& device_id, const Header& h);
    void forget_key();

    platform::Files& files_;
    platform::DeviceId& device_;
    RecordParser parser_;
    std::string sealed_;  // the last file written
    std::string name_;
    bool sodium_ready_ = false;

    Known known_ = Known::Unknown;
    Header current_{};                  // the header of the file when known_ is Ours
    platform::FileResult unavailable_;  // why, when known_ is Unavailable

    // The one derived key kept in memory, with the inputs it was derived from.
    bool have_key_ = false;
    std::string key_device_;
    Header key_header_{};
    std::array<unsigned char, container::kKeyBytes> key_{};

    // A read started ahead and its result, which only the worker touches until settle().
    bool ahead_ = false;
    Status ahead_status_ = Status::Missing;
    nlohmann::json ahead_record_;
    std::string ahead_text_;
    platform::FileResult ahead_reason_;
    KnownRecord ahead_known_;
    platform::Worker worker_;  // last, so it is joined before the members it uses go
};

}  // namespace progress
