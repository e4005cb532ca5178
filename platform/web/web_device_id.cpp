#include "platform/web/web_device_id.h"

#include <sodium.h>

#include <algorithm>
#include <stdexcept>

namespace platform {

namespace {

constexpr const char* kFile = "device-id";
constexpr size_t kBytes = 32;

}  // namespace

bool valid_device_id(const std::string& text) {
    return text.size() == 2 * kBytes && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

WebDeviceId::WebDeviceId(Files& files) {
    std::string kept;
    if (files.read(kFile, kept, 2 * kBytes + 1).ok() && valid_device_id(kept)) {
        id_ = kept;
        return;
    }
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
    // randombytes reads the browser's crypto.getRandomValues.
    unsigned char raw[kBytes];
    randombytes_buf(raw, sizeof raw);
    char hex[2 * kBytes + 1];
    sodium_bin2hex(hex, sizeof hex, raw, sizeof raw);
    id_ = hex;
    // Written before any save, so the sync that keeps a save keeps its key's source too.
    files.write_atomic(kFile, id_);
}

}  // namespace platform
