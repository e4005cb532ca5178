// The container read and written with nothing but libsodium and the documented layout.

#include <sodium.h>

#include <cstring>

#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "progress/save_store.h"

namespace {

using progress::SaveStore;

constexpr const char* kName = "game-data.json";

void le(std::string& out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>(v >> (8 * i)));
}

std::string key_of(const std::string& device, const std::string& salt, uint64_t ops, uint64_t mem) {
    std::string key(32, '\0');
    int rc = crypto_pwhash(reinterpret_cast<unsigned char*>(key.data()), 32, device.data(),
                           device.size(), reinterpret_cast<const unsigned char*>(salt.data()), ops,
                           mem, crypto_pwhash_ALG_ARGON2ID13);
    EXPECT_EQ(rc, 0);
    return key;
}

// A save file built from the format description alone.
std::string seal_by_hand(const std::string& text, const std::string& device, uint32_t ops,
                         uint64_t mem, uint32_t version = 1) {
    std::string salt(16, '\0'), nonce(24, '\0');
    randombytes_buf(salt.data(), salt.size());
    randombytes_buf(nonce.data(), nonce.size());
    std::string out = "QUIZSAVE";
    le(out, version, 4);
    le(out, ops, 4);
    le(out, mem, 8);
    out += salt + nonce;
    std::string key = key_of(device, salt, ops, mem);
    std::string cipher(text.size() + 16, '\0');
    unsigned long long clen = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        reinterpret_cast<unsigned char*>(cipher.data()), &clen,
        reinterpret_cast<const unsigned char*>(text.data()), text.size(),
        reinterpret_cast<const unsigned char*>(out.data()), 64, nullptr,
        reinterpret_cast<const unsigned char*>(nonce.data()),
        reinterpret_cast<const unsigned char*>(key.data()));
    return out + cipher;
}

std::optional<std::string> open_by_hand(const std::string& file, const std::string& device) {
    if (file.size() < 80 || file.compare(0, 8, "QUIZSAVE") != 0) return std::nullopt;
    auto u = [&](size_t at, int bytes) {
        uint64_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= uint64_t(uint8_t(file[at + i])) << (8 * i);
        return v;
    };
    if (u(8, 4) != 1) return std::nullopt;
    std::string key = key_of(device, file.substr(24, 16), u(12, 4), u(16, 8));
    std::string plain(file.size() - 64 - 16, '\0');
    unsigned long long plen = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            reinterpret_cast<unsigned char*>(plain.data()), &plen, nullptr,
            reinterpret_cast<const unsigned char*>(file.data()) + 64, file.size() - 64,
            reinterpret_cast<const unsigned char*>(file.data()), 64,
            reinterpret_cast<const unsigned char*>(file.data()) + 40,
            reinterpret_cast<const unsigned char*>(key.data())) != 0) {
        return std::nullopt;
    }
    plain.resize(plen);
    return plain;
}

struct StoreTest : ::testing::Test {
    void SetUp() override { ASSERT_GE(sodium_init(), 0); }
    headless::MemoryFiles files;
    headless::FixedDevice device{"5f0c2a9e-machine"};
};

TEST_F(StoreTest, WhatTheStoreWritesOpensWithTheDocumentedLayout) {
    SaveStore store(files, device, kName);
    const std::string text = R"({"coins":100,"10":{"SURNAME":"ÖZIL"}})";
    ASSERT_TRUE(store.write(text));
    const std::string& file = files.files.at(kName);
    EXPECT_EQ(file.size(), 64 + text.size() + 16);
    EXPECT_EQ(file.substr(8, 4), std::string("\x01\0\0\0", 4));
    EXPECT_EQ(file.substr(12, 4), std::string("\x02\0\0\0", 4));
    EXPECT_EQ(file.substr(16, 8), std::string("\0\0\x80\0\0\0\0\0", 8));  // 8 MiB
    EXPECT_EQ(open_by_hand(file, device.id), text);
    EXPECT_EQ(open_by_hand(file, "another"), std::nullopt);
}

TEST_F(StoreTest, LimitsAreReadFromTheHeader) {
    const std::string text = R"({"coins":7})";
    files.files[kName] = seal_by_hand(text, device.id, 3, 16u << 20);
    SaveStore store(files, device, kName);
    auto r = store.read();
    ASSERT_EQ(r.status, SaveStore::Status::Object);
    EXPECT_EQ(r.value["coins"], 7);

    // Later saves keep the file's salt but go back to the game's own limits, so a file
    // that asks for costly ones costs only until the next save.
    std::string salt = files.files.at(kName).substr(24, 16);
    ASSERT_TRUE(store.write(R"({"coins":6})"));
    const std::string& saved = files.files.at(kName);
    EXPECT_EQ(saved.substr(12, 4), std::string("\x02\0\0\0", 4));
    EXPECT_EQ(saved.substr(16, 8), std::string("\0\0\x80\0\0\0\0\0", 8));
    EXPECT_EQ(saved.substr(24, 16), salt);
    EXPECT_EQ(open_by_hand(saved, device.id), R"({"coins":6})");
}

TEST_F(StoreTest, AuthenticFilesOutsideTheAcceptedFormAreUnreadable) {
    struct Case {
        const char* what;
        std::string file;
    } cases[] = {
        {"unknown version", seal_by_hand("{}", device.id, 2, 8u << 20, 2)},
        {"opslimit above the cap", seal_by_hand("{}", device.id, 5, 8u << 20)},
        {"memlimit above the cap", seal_by_hand("{}", device.id, 2, 17u << 20)},
    };
    for (const Case& c : cases) {
        files.files[kName] = c.file;
        SaveStore store(files, device, kName);
        EXPECT_EQ(store.read().status, SaveStore::Status::Unreadable) << c.what;
    }
}

TEST_F(StoreTest, HeaderLimitsThatWouldStallTheStartAreRefused) {
    SaveStore writer(files, device, kName);
    ASSERT_TRUE(writer.write("{}"));
    std::string file = files.files.at(kName);
    struct Case {
        size_t at;
        int bytes;
        uint64_t value;
    } cases[] = {{12, 4, 0},
                 {12, 4, 5},
                 {12, 4, 0xffffffff},
                 {16, 8, 1},
                 {16, 8, (16ull << 20) + 1},
                 {16, 8, 1ull << 30},
                 {16, 8, ~0ull}};
    for (const Case& c : cases) {
        std::string bad = file;
        for (int i = 0; i < c.bytes; ++i)
            bad[c.at + i] = static_cast<char>(c.value >> (8 * i));
        files.files[kName] = bad;
        SaveStore store(files, device, kName);
        EXPECT_EQ(store.read().status, SaveStore::Status::Unreadable) << c.at << "=" << c.value;
    }
}

TEST_F(StoreTest, ReadReportsAMissingFile) {
    SaveStore store(files, device, kName);
    EXPECT_EQ(store.read().status, SaveStore::Status::Missing);
    EXPECT_FALSE(store.exists());
    ASSERT_TRUE(store.write("{}"));
    EXPECT_TRUE(store.exists());
    EXPECT_TRUE(store.remove().ok());
    EXPECT_EQ(store.read().status, SaveStore::Status::Missing);
}

}  // namespace
