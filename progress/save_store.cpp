#include "progress/save_store.h"

#include <sodium.h>

#include <cstring>
#include <string_view>

#include "progress/record_text.h"

namespace progress {

namespace {

using namespace container;

constexpr size_t kVersionOffset = 8;
constexpr size_t kOpsLimitOffset = 12;
constexpr size_t kMemLimitOffset = 16;
constexpr size_t kSaltOffset = 24;
constexpr size_t kNonceOffset = kSaltOffset + kSaltBytes;
static_assert(kNonceOffset + kNonceBytes == kHeaderBytes);

bool sodium_started() {
    static const bool ok = sodium_init() >= 0;
    return ok;
}

void put_le(unsigned char* at, uint64_t v, size_t bytes) {
    for (size_t i = 0; i < bytes; ++i)
        at[i] = static_cast<unsigned char>(v >> (8 * i));
}

uint64_t get_le(const unsigned char* at, size_t bytes) {
    uint64_t v = 0;
    for (size_t i = 0; i < bytes; ++i)
        v |= static_cast<uint64_t>(at[i]) << (8 * i);
    return v;
}

const unsigned char* bytes_of(const std::string& s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

}  // namespace

SaveStore::SaveStore(platform::Files& files, platform::DeviceId& device, std::string file_name)
    : files_(files),
      device_(device),
      name_(std::move(file_name)),
      sodium_ready_(sodium_started()) {}

SaveStore::~SaveStore() {
    settle();
    forget_key();
}

void SaveStore::forget_key() {
    sodium_memzero(key_.data(), key_.size());
    if (!key_device_.empty()) sodium_memzero(key_device_.data(), key_device_.size());
    key_device_.clear();
    have_key_ = false;
}

const unsigned char* SaveStore::key_for(const std::string& device_id, const Header& h) {
    if (have_key_ && key_device_ == device_id && key_header_.opslimit == h.opslimit &&
        key_header_.memlimit == h.memlimit && key_header_.salt == h.salt) {
        return key_.data();
    }
    forget_key();
    if (crypto_pwhash(key_.data(), key_.size(), device_id.data(), device_id.size(), h.salt.data(),
                      h.opslimit, static_cast<size_t>(h.memlimit),
                      crypto_pwhash_ALG_ARGON2ID13) != 0) {
        sodium_memzero(key_.data(), key_.size());
        return nullptr;
    }
    key_device_ = device_id;
    key_header_ = h;
    have_key_ = true;
    return key_.data();
}

std::optional<std::string> SaveStore::decrypt(const std::string& bytes, Header& header) {
    if (!sodium_ready_ || bytes.size() < kHeaderBytes + kTagBytes) return std::nullopt;
    const unsigned char* b = bytes_of(bytes);
    if (std::memcmp(b, kMagic, sizeof kMagic) != 0) return std::nullopt;
    if (get_le(b + kVersionOffset, 4) != kVersion) return std::nullopt;
    header.opslimit = static_cast<uint32_t>(get_le(b + kOpsLimitOffset, 4));
    header.memlimit = get_le(b + kMemLimitOffset, 8);
    if (header.opslimit < crypto_pwhash_argon2id_OPSLIMIT_MIN || header.opslimit > kMaxOpsLimit ||
        header.memlimit < crypto_pwhash_argon2id_MEMLIMIT_MIN || header.memlimit > kMaxMemLimit) {
        return std::nullopt;
    }
    std::memcpy(header.salt.data(), b + kSaltOffset, kSaltBytes);

    const unsigned char* key = key_for(device_.device_id(), header);
    if (!key) return std::nullopt;
    size_t cipher_len = bytes.size() - kHeaderBytes;
    std::string plain(cipher_len - kTagBytes, '\0');
    unsigned long long plain_len = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            reinterpret_cast<unsigned char*>(plain.data()), &plain_len, nullptr, b + kHeaderBytes,
            cipher_len, b, kHeaderBytes, b + kNonceOffset, key) != 0) {
        return std::nullopt;
    }
    plain.resize(static_cast<size_t>(plain_len));
    return plain;
}

SaveStore::ReadResult SaveStore::read() {
    ReadResult result;
    result.status = read_into(result.value, &result.text, &result.reason);
    if (result.status != Status::Object) result.value = nullptr;
    return result;
}

void SaveStore::read_ahead() {
    settle();
    ahead_ = true;
    ahead_record_ = nlohmann::json();
    ahead_text_.clear();
    ahead_reason_ = {};
    ahead_known_ = {};
    // Waited for: the splash's load joins it, so it runs as urgently as the game's thread.
    worker_.start([this] {
        try {
            ahead_status_ = read_now(ahead_record_, &ahead_text_, &ahead_reason_, &ahead_known_);
        } catch (...) {
            // Out of memory on the way: the read is done again when it is asked for.
            ahead_ = false;
        }
    });
}

void SaveStore::settle() {
    worker_.join();
}

SaveStore::Status SaveStore::read_into(nlohmann::json& record, std::string* text,
                                       platform::FileResult* reason, KnownRecord* known) {
    settle();
    if (ahead_) {
        ahead_ = false;
        if (known) {
            // The worker built the record afresh: nothing of the one in memory was kept.
            known->clear_result();
            known->exact = ahead_status_ == Status::Object && ahead_known_.exact;
        }
        if (ahead_status_ == Status::Object) {
            record.swap(ahead_record_);
            if (text) *text = std::move(ahead_text_);
            // The record replaced is freed on the worker too, off the start's path.
            worker_.start([old = std::move(ahead_record_)]() mutable { old = nullptr; });
        }
        if (reason) *reason = std::move(ahead_reason_);
        ahead_record_ = nlohmann::json();
        return ahead_status_;
    }
    return read_now(record, text, reason, known);
}

SaveStore::Status SaveStore::read_now(nlohmann::json& record, std::string* text,
                                      platform::FileResult* reason, KnownRecord* known) {
    if (known) known->clear_result();
    std::string bytes;
    platform::FileResult file =
        files_.read(name_, bytes, kMaxFileBytes, std::string_view(kMagic, sizeof kMagic));
    switch (file.problem) {
        case platform::FileProblem::None:
            break;
        case platform::FileProblem::Missing:
            known_ = Known::Missing;
            return Status::Missing;
        case platform::FileProblem::TooLarge:
            // Size is content: such a file is kept aside like a damaged one.
            known_ = Known::Unreadable;
            return Status::Unreadable;
        default:
            known_ = Known::Unavailable;
            unavailable_ = file;
            if (reason) *reason = std::move(file);
            return Status::Unavailable;
    }
    Header header;
    std::optional<std::string> plain = decrypt(bytes, header);
    if (plain && parser_.parse_object_into(*plain, record, known)) {
        known_ = Known::Ours;
        current_ = header;
        if (text) *text = std::move(*plain);
        return Status::Object;
    }
    known_ = Known::Unreadable;
    return Status::Unreadable;
}

std::string SaveStore::quarantine_name(int number) const {
    std::string base = name_ + ".unreadable";
    return number <= 1 ? base : base + "." + std::to_string(number);
}

SaveStore::WriteResult SaveStore::write(std::string_view json_text) {
    // What was read ahead is older than this write; the key and what is known of the file
    // stay, since nothing else wrote in between.
    settle();
    ahead_ = false;
    WriteResult result;
    if (!sodium_ready_) {
        result.file = {platform::FileProblem::Failed, "libsodium could not start"};
        return result;
    }
    if (known_ == Known::Unknown || known_ == Known::Unavailable) {
        Known before = known_;
        read();
        if (before == Known::Unavailable && known_ == Known::Ours) {
            // It holds progress this run never loaded: writing over it would lose it.
            known_ = Known::Unavailable;
            unavailable_ = {platform::FileProblem::Failed,
                            name_ + " can be read again: start the game again to load it"};
        }
    }
    if (known_ == Known::Unavailable) {
        result.file = unavailable_;
        return result;
    }
    if (known_ == Known::Unreadable) {
        // Keep what cannot be read for a person to recover; never write over it, nor over
        // an earlier one kept aside.
        if (files_.exists(name_)) {
            platform::FileResult moved;
            for (int n = 1; n <= 1000; ++n) {
                moved = files_.rename(name_, quarantine_name(n));
                if (moved.problem != platform::FileProblem::Exists) {
                    if (moved.ok()) result.kept_aside = quarantine_name(n);
                    break;
                }
            }
            if (!moved.ok()) {
                result.file = moved;
                return result;
            }
        }
        known_ = Known::Missing;
    }
    // Every write uses the game's own limits; a file of ours keeps its salt.
    Header header;
    header.opslimit = kOpsLimit;
    header.memlimit = kMemLimit;
    if (known_ == Known::Ours)
        header.salt = current_.salt;
    else
        randombytes_buf(header.salt.data(), header.salt.size());
    const unsigned char* key = key_for(device_.device_id(), header);
    if (!key) {
        result.file = {platform::FileProblem::Failed, "the key could not be derived"};
        return result;
    }

    // The buffer is kept from save to save: a fresh one of a big record costs page faults.
    std::string& out = sealed_;
    out.resize(kHeaderBytes + json_text.size() + kTagBytes);
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    std::memcpy(o, kMagic, sizeof kMagic);
    put_le(o + kVersionOffset, kVersion, 4);
    put_le(o + kOpsLimitOffset, header.opslimit, 4);
    put_le(o + kMemLimitOffset, header.memlimit, 8);
    std::memcpy(o + kSaltOffset, header.salt.data(), kSaltBytes);
    randombytes_buf(o + kNonceOffset, kNonceBytes);
    unsigned long long cipher_len = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        o + kHeaderBytes, &cipher_len, reinterpret_cast<const unsigned char*>(json_text.data()),
        json_text.size(), o, kHeaderBytes, nullptr, o + kNonceOffset, key);
    out.resize(kHeaderBytes + static_cast<size_t>(cipher_len));

    result.file = files_.write_atomic(name_, out);
    if (!result.ok()) return result;
    known_ = Known::Ours;
    current_ = header;
    return result;
}

bool SaveStore::exists() const {
    return files_.exists(name_);
}

platform::FileResult SaveStore::remove() {
    settle();
    ahead_ = false;
    platform::FileResult removed = files_.remove(name_);
    if (!files_.exists(name_)) known_ = Known::Missing;
    return removed;
}

}  // namespace progress
