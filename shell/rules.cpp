#include "shell/rules.h"

#include "shell/shipped_data.h"

namespace shell {

namespace {

// One member of the rules, read strictly: a missing or mistyped member stops the start.
class Reader {
  public:
    Reader(const nlohmann::json& object, std::string where, const std::string& file)
        : object_(object), where_(std::move(where)), file_(file) {}

    Reader child(const char* name) const {
        const auto& j = member(name);
        if (!j.is_object()) fail(name, "is not an object");
        return Reader(j, where_ + "." + name, file_);
    }
    double number(const char* name, double min) const {
        const auto& j = member(name);
        if (!j.is_number() || j.get<double>() < min)
            fail(name, "is not a number of at least " + std::to_string(min));
        return j.get<double>();
    }
    int whole(const char* name, int min) const {
        const auto& j = member(name);
        double v = j.is_number() ? j.get<double>() : -1e18;
        if (v != static_cast<double>(static_cast<long long>(v)) || v < min || v > 1e9)
            fail(name, "is not a whole number of at least " + std::to_string(min));
        return static_cast<int>(v);
    }
    ui::Vec2 size(const char* name) const {
        const auto& j = member(name);
        if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number() ||
            j[0].get<double>() <= 0 || j[1].get<double>() <= 0)
            fail(name, "is not a [width, height] of two positive numbers");
        return {j[0].get<float>(), j[1].get<float>()};
    }

  private:
    const nlohmann::json& member(const char* name) const {
        auto it = object_.find(name);
        if (it == object_.end()) fail(name, "is missing");
        return *it;
    }
    [[noreturn]] void fail(const char* name, const std::string& what) const {
        throw ShippedDataError(file_ + ": " + where_ + "." + name + " " + what);
    }

    const nlohmann::json& object_;
    std::string where_;
    const std::string& file_;
};

}  // namespace

Rules parse_rules(const nlohmann::json& settings, const std::string& file) {
    auto it = settings.find("rules");
    if (it == settings.end() || !it->is_object())
        throw ShippedDataError(file + ": rules is missing or not an object");
    Reader top(*it, "rules", file);
    Reader hints = top.child("hints");
    Reader time = top.child("time_attack");
    return Rules{
        top.size("canvas"),
        top.whole("modes_gate", 0),
        top.number("probe_seconds", 0.1),
        static_cast<float>(top.number("drag_threshold", 0)),
        HintRules{hints.whole("remove_wrong_price", 0), hints.whole("reveal_letter_price", 0)},
        TimeAttackRules{time.whole("guess_bonus", 0), time.whole("pass_penalty", 0),
                        time.whole("countdown_from", 0), time.number("beat_percentage", 0)},
    };
}

}  // namespace shell
