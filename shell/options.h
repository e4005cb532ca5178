#pragma once
// The player's own settings for reading and playing (text size, less motion, the time attack's
// clock), kept in a small file of their own in the data folder, never in the save record.

#include <optional>
#include <string>

#include "platform/services.h"

namespace shell {

enum class TextSize { Normal, Large, Largest };

// What the choices mean for the screens. Read through `Services::options`.
class Options {
  public:
    static constexpr const char* kFileName = "options.json";
    static constexpr size_t kMaxBytes = 4096;

    // system_reduced_motion: the browser or desktop asks for less motion.
    Options(platform::Files& files, platform::Console& console, bool system_reduced_motion);

    TextSize text_size() const { return text_size_; }
    // How much larger than the layouts' own sizes every caption is drawn.
    float text_scale() const;
    // Shakes, pulses, flashes and rising numbers are shown as still changes.
    bool reduced_motion() const { return reduced_motion_.value_or(system_reduced_motion_); }
    // The time attack runs without its clock, for practice; its results say so.
    bool relaxed_time_attack() const { return relaxed_time_attack_; }

    // Each change is saved at once; a failed save keeps the choice for this run.
    void set_text_size(TextSize size);
    void set_reduced_motion(bool on);
    void set_relaxed_time_attack(bool on);

    // Reads the file; a missing, oversized or unreadable one leaves the defaults.
    void load();

  private:
    void save();

    platform::Files& files_;
    platform::Console& console_;
    bool system_reduced_motion_;
    TextSize text_size_ = TextSize::Normal;
    // Unset until the player chooses: until then the system's preference holds.
    std::optional<bool> reduced_motion_;
    bool relaxed_time_attack_ = false;
};

const char* text_size_name(TextSize size);
std::optional<TextSize> text_size_from_name(const std::string& name);

}  // namespace shell
