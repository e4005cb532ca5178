#pragma once
// The save record, its built-in default, the typed readers and queries over it, and the
// write-through save file.

#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services.h"
#include "progress/record_text.h"
#include "progress/save_store.h"

namespace progress {

// Player keys are the whole numbers 10 .. 339: level 1..33 times ten plus the index 0..9.
inline constexpr int kFirstLevel = 1;
inline constexpr int kLastLevel = 33;
inline constexpr int kFirstKey = 10;
inline constexpr int kLastKey = 339;

// The key text of a player: decimal level followed by the index digit ("100" is level 10).
std::string player_key(int level, int index);

// A whole number from a record member, or nothing when the member is not a number.
std::optional<int> whole_number(const nlohmann::json& value);

// A surname or first name longer than this, in code points, belongs to no real player.
inline constexpr size_t kMaxNameCodePoints = 64;

class SaveSystem {
  public:
    static constexpr const char* kFileName = "game-data.json";

    SaveSystem(platform::Files& files, platform::DeviceId& device, platform::Console& console,
               nlohmann::json default_record);

    // The live record (the save file's content once loaded) and the built-in default.
    const nlohmann::json& record() const { return db_; }
    const nlohmann::json& default_record() const { return default_; }

    // A failed save writes one console line naming the cause and leaves the record as it
    // is; the next save tries again. A load never replaces a record in memory that is newer
    // than the file: it saves instead. A player's facts (names, flag, level, address) come
    // from the catalogue: a load takes only the progress and the other members from a file.
    void save();
    void load();
    void reset();
    // Starts the next load's file work (key derivation, decryption, parse) on a worker, for
    // a start-up that has other work to do meanwhile; the load itself still happens when it
    // is called, and a save before it makes it read the file anew.
    void read_ahead() { store_.read_ahead(); }

    bool file_exists() const;
    void delete_file();
    const SaveHealth& health() const { return health_; }

    // Readers: a missing or wrongly typed member reads as the default's, then as "" or 0.
    int coins() const;
    std::string locale() const;
    std::string ads() const;
    std::string surname(int key) const;
    std::string name(int key) const;
    std::string iso(int key) const;
    std::string url(int key) const;
    int lvl(int key) const;
    // VIAFALSE: the wrong letters were bought away.
    bool wrong_letters_removed(int key) const;
    // singole_comprate: how many letters of the surname were bought, from the first.
    int letters_bought(int key) const;

    // Writers change the live record only; the caller saves right after. Every change goes
    // through one of them, so a save knows which members changed.
    void replace_record(nlohmann::json record);
    // Any top-level member, whatever its type (the runner's odd records).
    void set_member(const std::string& member, nlohmann::json value);
    void set_coins(int value);
    void set_locale(const std::string& value);
    void set_player_field(int key, const std::string& field, nlohmann::json value);
    void mark_guessed(int key);
    void mark_wrong_letters_removed(int key);
    void set_letters_bought(int key, int count);

    bool is_guessed(int key) const;
    int count_guessed() const;
    int count_guessed_in_level(int level) const;
    std::vector<int> guessed_keys() const;

  private:
    // The live record's text comes from its member texts; any other record's is made whole.
    bool write(const nlohmann::json& record);
    // The member, created when missing, marked changed for the next save.
    nlohmann::json& member_to_change(const std::string& member);
    void note(const platform::FileResult& result);
    // Puts the shipped catalogue's content fields into every player the loaded record holds
    // as an object, so a catalogue corrected by an update reaches an existing save; the
    // record's progress and every other member stay the file's.
    // With `only`, just those members are looked at.
    void adopt_catalogue(const std::vector<std::string>* only = nullptr);
    // A player whose surname or first name no real player has; its content reads from the
    // default record. Said once on the console.
    bool odd_player(int key) const;
    std::string content_field(int key, const char* field) const;
    std::string text_member(const std::string& member) const;
    int number_member(const std::string& member) const;
    std::string text_field(int key, const char* field) const;
    int number_field(int key, const char* field) const;

    nlohmann::json db_;
    const nlohmann::json default_;
    platform::Console& console_;
    platform::Files& files_;
    SaveStore store_;
    RecordTextCache text_;
    // The live record is exactly what the parser made of the file last loaded, bar the
    // members set since (unparsed_); then a load of a file much like it parses only what
    // differs from text_.
    bool parsed_ = false;
    std::set<std::string, std::less<>> unparsed_;
    KnownRecord known_;
    bool memory_newer_ = false;  // the live record holds changes that the file lacks
    bool claim_tried_ = false;
    SaveHealth health_;
    mutable std::set<int> odd_told_;
};

}  // namespace progress
