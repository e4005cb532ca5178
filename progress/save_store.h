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
// Limits beyond these in a header are refused, so a crafted file cannot stall the start.
inline constexpr uint32_t kMaxOpsLimit = 16;
inline constexpr uint64_t kMaxMemLimit = 1ull << 30;
}  // namespace container

class SaveStore {
  public:
    enum class Status { Missing, Object, Unreadable };
    struct ReadResult {
        Status status = Status::Missing;
        nlohmann::json value;  // the record, when status is Object
    };

    SaveStore(platform::Files& files, platform::DeviceId& device, std::string file_name);
    ~SaveStore();
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    // Reads and authenticates the file; Object only when the plaintext parses to a JSON object.
    ReadResult read();
    // Encrypts and atomically replaces the file. An unreadable file is renamed aside first.
    bool write(std::string_view json_text);

    bool exists() const;
    bool remove();
    const std::string& file_name() const { return name_; }
    std::string quarantine_name() const { return name_ + ".unreadable"; }

  private:
    using Salt = std::array<unsigned char, container::kSaltBytes>;
    // What this store knows of the file on disk, so a save needs no extra read.
    enum class Known { Unknown, Missing, Unreadable, Ours };

    struct Header {
        uint32_t opslimit = 0;
        uint64_t memlimit = 0;
        Salt salt{};
    };

    std::optional<std::string> decrypt(const std::string& bytes, Header& header);
    const unsigned char* key_for(const std::string& device_id, const Header& h);
    void forget_key();

    platform::Files& files_;
    platform::DeviceId& device_;
    std::string name_;
    bool sodium_ready_ = false;

    Known known_ = Known::Unknown;
    Header current_{};  // the header of the file when known_ is Ours

    // The one derived key kept in memory, with the inputs it was derived from.
    bool have_key_ = false;
    std::string key_device_;
    Header key_header_{};
    std::array<unsigned char, container::kKeyBytes> key_{};
};

}  // namespace progress
