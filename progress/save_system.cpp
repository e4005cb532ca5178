#include "progress/save_system.h"

#include <climits>
#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/utf8_text.h"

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

// The fields a player record takes from the catalogue; its progress fields (INDOVINATO,
// VIAFALSE, singole_comprate) and anything else it holds are the save's own.
bool is_content_field(std::string_view field) {
    return field == "SURNAME" || field == "NAME" || field == "LVL" || field == "ISO" ||
           field == "URL";
}

// Whether a player's content fields differ from its catalogue entry's. Both objects keep their
// fields in key order, so one walk side by side compares them.
bool differs_in_content(const json& player, const json& entry) {
    const auto& mine = player.get_ref<const json::object_t&>();
    auto have = mine.begin();
    for (const auto& [field, value] : entry.get_ref<const json::object_t&>()) {
        if (!is_content_field(field)) continue;
        while (have != mine.end() && have->first < field)
            ++have;
        if (have == mine.end() || have->first != field || have->second != value) return true;
    }
    return false;
}

// At most max_code_points code points of well-formed UTF-8 and no control character (C0,
// DEL, C1): a name with a broken byte is no real player's either. A text longer than the
// limit could be in any encoding is refused unread, so a huge one costs nothing.
bool plain_name_text(const std::string& s, size_t max_code_points) {
    if (s.size() > 4 * max_code_points) return false;
    size_t count = 0;
    bool plain = true;
    platform::utf8_text::for_each_piece(s, [&](const platform::utf8_text::Piece& p) {
        char32_t c = p.code_point;
        bool control = c < 0x20 || c == 0x7f || (c >= 0x80 && c <= 0x9f);
        if (p.broken || control || ++count > max_code_points) plain = false;
    });
    return plain;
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
      files_(files),
      store_(files, device, kFileName) {}

void SaveSystem::note(const platform::FileResult& result) {
    if (result.ok()) {
        if (health_.failing()) {
            console_.out("Progress is saved again");
            health_.problem = platform::FileProblem::None;
            ++health_.news;
        }
        return;
    }
    console_.err("Cannot save progress: " + result.detail);
    health_.problem = result.problem;
    ++health_.news;
}

bool SaveSystem::write(const json& record) {
    SaveStore::WriteResult r;
    try {
        r = store_.write(&record == &db_ ? text_.text(db_) : record_text(record));
    } catch (const std::exception& e) {
        r.file = {platform::FileProblem::Failed, e.what()};
    }
    if (!r.kept_aside.empty()) console_.err("Kept the unreadable save aside as " + r.kept_aside);
    note(r.file);
    return r.ok();
}

void SaveSystem::save() {
    memory_newer_ = !write(db_);
}

void SaveSystem::load() {
    // The folder is taken at the first load, so a second copy of the game says so at once;
    // every write takes it again if this failed.
    if (!claim_tried_) {
        claim_tried_ = true;
        platform::FileResult claim = files_.claim();
        if (!claim.ok()) note(claim);
    }
    // The file is older than what is in memory: bring it up to date instead.
    if (memory_newer_) return save();
    if (!store_.exists()) {
        console_.err("No saved data! - create db");
        save();
        return;
    }
    console_.out("save data esistente");
    std::string text;
    platform::FileResult reason;
    SaveStore::Status status;
    known_.texts = parsed_ ? &text_ : nullptr;
    known_.unparsed = &unparsed_;
    try {
        status = store_.read_into(db_, &text, &reason, &known_);
        if (status == SaveStore::Status::Object && known_.kept) {
            // Only the members that differ were parsed: only their texts are made again.
            for (const std::string& member : known_.changed)
                text_.changed(member);
            text_.text(db_);
        }
    } catch (...) {
        // The record may have been left half read: no member text can be trusted.
        text_.forget();
        parsed_ = false;
        unparsed_.clear();
        throw;
    }
    switch (status) {
        case SaveStore::Status::Object: {
            // The file holds what this run last wrote: the member texts still stand.
            const std::string* last = text_.current();
            bool own = known_.kept ? known_.as_written : last && *last == text;
            if (!known_.kept && !own) text_.forget();
            parsed_ = known_.exact;
            unparsed_.clear();
            odd_told_.clear();
            // The run's own file is the record it already holds; any other may come from an
            // older catalogue.
            // A load that kept members parsed only those it lists; the rest already hold the
            // catalogue's facts.
            if (!own) adopt_catalogue(known_.kept ? &known_.changed : nullptr);
            break;
        }
        case SaveStore::Status::Unavailable:
            // Not damage: the file is left alone and play goes on in memory.
            console_.err("Cannot read the save: " + reason.detail);
            health_.problem = reason.problem;
            ++health_.news;
            break;
        default:
            console_.err("Corrupted data!");
            break;
    }
}

void SaveSystem::adopt_catalogue(const std::vector<std::string>* only) {
    if (!db_.is_object() || !default_.is_object()) return;
    const auto& shipped = default_.get_ref<const json::object_t&>();
    auto& saved = db_.get_ref<json::object_t&>();
    std::vector<std::pair<std::string, const json*>> fixes;  // player key, catalogue entry
    auto check = [&](const std::string& key, const json& entry, const json& player) {
        if (entry.is_object() && player.is_object() && differs_in_content(player, entry))
            fixes.emplace_back(key, &entry);
    };
    if (only) {
        for (const std::string& key : *only) {
            auto entry = shipped.find(key);
            auto player = saved.find(key);
            if (entry != shipped.end() && player != saved.end())
                check(key, entry->second, player->second);
        }
    } else {
        // Both objects keep their members in key order: one walk side by side finds the
        // players both hold.
        auto mine = saved.begin();
        for (const auto& [key, entry] : shipped) {
            while (mine != saved.end() && mine->first < key)
                ++mine;
            if (mine == saved.end()) break;
            if (mine->first == key) check(key, entry, mine->second);
        }
    }
    for (const auto& [key, entry] : fixes) {
        json& player = member_to_change(key);
        for (const auto& [field, value] : entry->items()) {
            if (!is_content_field(field)) continue;
            auto have = player.find(field);
            if (have == player.end() || *have != value) player[field] = value;
        }
    }
}

void SaveSystem::reset() {
    if (write(default_)) {
        memory_newer_ = false;
    } else {
        // The file still holds the old progress; what the player asked for lives in memory.
        db_ = default_;
        text_.forget();
        parsed_ = false;
        memory_newer_ = true;
    }
}

bool SaveSystem::file_exists() const {
    return store_.exists();
}

void SaveSystem::delete_file() {
    platform::FileResult removed = store_.remove();
    if (!removed.ok() && removed.problem != platform::FileProblem::Missing) note(removed);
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
std::string SaveSystem::content_field(int key, const char* field) const {
    if (odd_player(key)) return text_of(field_of(default_, key, field)).value_or("");
    return text_field(key, field);
}

std::string SaveSystem::surname(int key) const {
    return content_field(key, "SURNAME");
}
std::string SaveSystem::name(int key) const {
    return content_field(key, "NAME");
}
std::string SaveSystem::iso(int key) const {
    return content_field(key, "ISO");
}
std::string SaveSystem::url(int key) const {
    return content_field(key, "URL");
}
int SaveSystem::lvl(int key) const {
    if (odd_player(key)) return number_of(field_of(default_, key, "LVL")).value_or(0);
    return number_field(key, "LVL");
}

bool SaveSystem::odd_player(int key) const {
    auto odd_text = [](const json* value, bool may_be_empty) {
        if (!value || !value->is_string()) return false;  // read from the default anyway
        const std::string& s = value->get_ref<const std::string&>();
        if (s.empty()) return !may_be_empty;
        return !plain_name_text(s, kMaxNameCodePoints);
    };
    if (!odd_text(field_of(db_, key, "SURNAME"), false) &&
        !odd_text(field_of(db_, key, "NAME"), true))
        return false;
    if (odd_told_.insert(key).second)
        console_.err("Player record " + std::to_string(key) +
                     " holds a name no player has; its built-in entry is shown instead");
    return true;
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
    text_.forget();
    parsed_ = false;
}

json& SaveSystem::member_to_change(const std::string& member) {
    if (!db_.is_object()) {
        db_ = json::object();
        text_.forget();
        parsed_ = false;
    }
    text_.changed(member);
    if (parsed_) unparsed_.insert(member);
    return db_[member];
}

void SaveSystem::set_member(const std::string& member, json value) {
    member_to_change(member) = std::move(value);
}

void SaveSystem::set_coins(int value) {
    set_member("coins", value);
}

void SaveSystem::set_locale(const std::string& value) {
    set_member("locale", value);
}

void SaveSystem::set_player_field(int key, const std::string& field, json value) {
    std::string member = std::to_string(key);
    json& player = member_to_change(member);
    if (!player.is_object()) {
        // A player the record lacked starts with the catalogue's facts, as a load gives them.
        player = json::object();
        const json* entry = member_of(default_, member);
        if (entry && entry->is_object())
            for (const auto& [name, shipped] : entry->items())
                if (is_content_field(name)) player[name] = shipped;
    }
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
