#include "shell/options.h"

#include <nlohmann/json.hpp>

namespace shell {

namespace {

constexpr struct {
    TextSize size;
    const char* name;
    float scale;
} kSizes[] = {
    {TextSize::Normal, "normal", 1.0f},
    {TextSize::Large, "large", 1.2f},
    {TextSize::Largest, "largest", 1.4f},
};

}  // namespace

const char* text_size_name(TextSize size) {
    for (auto& s : kSizes)
        if (s.size == size) return s.name;
    return "normal";
}

std::optional<TextSize> text_size_from_name(const std::string& name) {
    for (auto& s : kSizes)
        if (name == s.name) return s.size;
    return std::nullopt;
}

Options::Options(platform::Files& files, platform::Console& console, bool system_reduced_motion)
    : files_(files), console_(console), system_reduced_motion_(system_reduced_motion) {}

float Options::text_scale() const {
    for (auto& s : kSizes)
        if (s.size == text_size_) return s.scale;
    return 1.0f;
}

void Options::load() {
    std::string text;
    platform::FileResult r = files_.read(kFileName, text, kMaxBytes);
    if (r.problem == platform::FileProblem::Missing) return;
    if (!r.ok()) {
        console_.err("Cannot read the options file: " + r.detail);
        return;
    }
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) {
        console_.err("The options file is not a JSON object; the defaults hold");
        return;
    }
    // Each member on its own: one strange value leaves the others as chosen.
    if (auto it = j.find("text_size"); it != j.end() && it->is_string())
        text_size_ = text_size_from_name(it->get<std::string>()).value_or(TextSize::Normal);
    if (auto it = j.find("reduced_motion"); it != j.end() && it->is_boolean())
        reduced_motion_ = it->get<bool>();
    if (auto it = j.find("relaxed_time_attack"); it != j.end() && it->is_boolean())
        relaxed_time_attack_ = it->get<bool>();
}

void Options::save() {
    nlohmann::json j = {{"text_size", text_size_name(text_size_)},
                        {"relaxed_time_attack", relaxed_time_attack_}};
    if (reduced_motion_) j["reduced_motion"] = *reduced_motion_;
    platform::FileResult r = files_.write_atomic(kFileName, j.dump() + "\n");
    if (!r.ok()) console_.err("Cannot save the options: " + r.detail);
}

void Options::set_text_size(TextSize size) {
    text_size_ = size;
    save();
}

void Options::set_reduced_motion(bool on) {
    reduced_motion_ = on;
    save();
}

void Options::set_relaxed_time_attack(bool on) {
    relaxed_time_attack_ = on;
    save();
}

}  // namespace shell
