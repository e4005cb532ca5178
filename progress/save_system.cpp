#include "progress/save_system.h"

#include <climits>
#include <cmath>

namespace progress {

namespace {

using nlohmann::json;

const json* member_of(const json& object, const std::string& name) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

const json* field_of(const json& record, int key, const char* field) {
    const json* player = member_of(record, std::to_string(key));
    return player ? member_of(*player, field) : nullptr;
}

std::optional<std::string> text_of(const json* value) {
    if (value && value->is_string()) return value->get<std::string>();
    return std::nullopt;
}

std::optional<int> number_of(const json* value) {
    return value ? whole_number(*value) : std::nullopt;
}

}  // namespace

std::string player_key(int level, int index) {
    return std::to_string(level) + std::to_string(index);
}

// Every number in the record is a count, so values are truncated to whole numbers and
// clamped to 0 .. INT_MAX; a value that is not finite is no number at all.
std::optional<int> whole_number(const json& value) {
    if (value.is_number_unsigned()) {
        auto v = value.get<uint64_t>();
        return v > static_cast<uint64_t>(INT_MAX) ? INT_MAX : static_cast<int>(v);
    }
    if (value.is_number_integer()) {
        auto v = value.get<int64_t>();
        if (v < 0) return 0;
        return v > INT_MAX ? INT_MAX : static_cast<int>(v);
    }
    if (value.is_number_float()) {
        double v = value.get<double>();
        if (!std::isfinite(v)) return std::nullopt;
        if (v <= 0) return 0;
        if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
        return static_cast<int>(v);
    }
    return std::nullopt;
}

SaveSystem::SaveSystem(platform::Files& files, platform::DeviceId& device,
                       platform::Console& console, json default_record)
    : db_(default_record),
      default_(std::move(default_record)),
      console_(console),
      store_(files, device, kFileName) {}

void SaveSystem::save() {
    // A failed write changes nothing; the next save writes the whole record again.
    try {
        store_.write(record_text(db_));
    } catch (...) {
    }
}

void SaveSystem::load() {
    try {
        if (!store_.exists()) {
            console_.err("No saved data! - create db");
            save();
            return;
        }
        console_.out("save data esistente");
        SaveStore::ReadResult r = store_.read();
        if (r.status == SaveStore::Status::Object) {
            db_ = std::move(r.value);
        } else {
            console_.err("Corrupted data!");
        }
    } catch (...) {
    }
}

void SaveSystem::reset() {
    try {
        store_.write(record_text(default_));
    } catch (...) {
    }
}

bool SaveSystem::file_exists() const {
    return store_.exists();
}

void SaveSystem::delete_file() {
    store_.remove();
}

std::string SaveSystem::text_member(const std::string& member) const {
    if (auto v = text_of(member_of(db_, member))) return *v;
    return text_of(member_of(default_, member)).value_or("");
}

int SaveSystem::number_member(const std::string& member) const {
    if (auto v = number_of(member_of(db_, member))) return *v;
    return number_of(member_of(default_, member)).value_or(0);
}

std::string SaveSystem::text_field(int key, const char* field) const {
    if (auto v = text_of(field_of(db_, key, field))) return *v;
    return text_of(field_of(default_, key, field)).value_or("");
}

int SaveSystem::number_field(int key, const char* field) const {
    if (auto v = number_of(field_of(db_, key, field))) return *v;
    return number_of(field_of(default_, key, field)).value_or(0);
}

int SaveSystem::coins() const {
    return number_member("coins");
}
std::string SaveSystem::locale() const {
    return text_member("locale");
}
std::string SaveSystem::ads() const {
    return text_member("ads");
}
std::string SaveSystem::surname(int key) const {
    return text_field(key, "SURNAME");
}
std::string SaveSystem::name(int key) const {
    return text_field(key, "NAME");
}
std::string SaveSystem::iso(int key) const {
    return text_field(key, "ISO");
}
std::string SaveSystem::url(int key) const {
    return text_field(key, "URL");
}
int SaveSystem::lvl(int key) const {
    return number_field(key, "LVL");
}
// The record keeps its flags as the texts "true" and "false".
bool SaveSystem::wrong_letters_removed(int key) const {
    return text_field(key, "VIAFALSE") == "true";
}
int SaveSystem::letters_bought(int key) const {
    return number_field(key, "singole_comprate");
}

void SaveSystem::replace_record(json record) {
    db_ = std::move(record);
}

void SaveSystem::set_member(const std::string& member, json value) {
    if (!db_.is_object()) db_ = json::object();
    db_[member] = std::move(value);
}

void SaveSystem::set_coins(int value) {
    if (!db_.is_object()) db_ = json::object();
    db_["coins"] = value;
}

void SaveSystem::set_locale(const std::string& value) {
    if (!db_.is_object()) db_ = json::object();
    db_["locale"] = value;
}

void SaveSystem::set_player_field(int key, const std::string& field, json value) {
    if (!db_.is_object()) db_ = json::object();
    json& player = db_[std::to_string(key)];
    if (!player.is_object()) player = json::object();
    player[field] = std::move(value);
}

bool SaveSystem::is_guessed(int key) const {
    return text_field(key, "INDOVINATO") == "true";
}

void SaveSystem::mark_guessed(int key) {
    set_player_field(key, "INDOVINATO", "true");
}

void SaveSystem::mark_wrong_letters_removed(int key) {
    set_player_field(key, "VIAFALSE", "true");
}

void SaveSystem::set_letters_bought(int key, int count) {
    set_player_field(key, "singole_comprate", count);
}

int SaveSystem::count_guessed() const {
    int n = 0;
    for (int key = kFirstKey; key <= kLastKey; ++key)
        n += is_guessed(key) ? 1 : 0;
    return n;
}

int SaveSystem::count_guessed_in_level(int level) const {
    if (level < kFirstLevel || level > kLastLevel) return 0;
    int n = 0;
    for (int key = 10 * level; key <= 10 * level + 9; ++key)
        n += is_guessed(key) ? 1 : 0;
    return n;
}

std::vector<int> SaveSystem::guessed_keys() const {
    std::vector<int> keys;
    for (int key = kFirstKey; key <= kLastKey; ++key) {
        if (is_guessed(key)) keys.push_back(key);
    }
    return keys;
}

}  // namespace progress
