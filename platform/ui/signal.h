#pragma once
// Events with subscriptions that end when their holder is destroyed.

#include <functional>
#include <memory>
#include <vector>

namespace ui {

class Subscription {
  public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    Subscription(Subscription&& o) noexcept : cancel_(std::move(o.cancel_)) { o.cancel_ = nullptr; }
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            reset();
            cancel_ = std::move(o.cancel_);
            o.cancel_ = nullptr;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { reset(); }
    void reset() {
        if (cancel_) cancel_();
        cancel_ = nullptr;
    }

  private:
    std::function<void()> cancel_;
};

template <class... Args>
class Signal {
  public:
    [[nodiscard]] Subscription connect(std::function<void(Args...)> f) {
        int id = next_id_++;
        slots_->push_back({id, std::move(f)});
        std::weak_ptr<std::vector<Slot>> weak = slots_;
        return Subscription([weak, id] {
            if (auto s = weak.lock())
                std::erase_if(*s, [id](const Slot& slot) { return slot.id == id; });
        });
    }

    void emit(Args... args) {
        auto copy = *slots_;
        for (auto& slot : copy) {
            bool alive = false;
            for (auto& s : *slots_)
                alive = alive || s.id == slot.id;
            if (alive) slot.f(args...);
        }
    }

  private:
    struct Slot {
        int id;
        std::function<void(Args...)> f;
    };
    std::shared_ptr<std::vector<Slot>> slots_ = std::make_shared<std::vector<Slot>>();
    int next_id_ = 0;
};

}  // namespace ui
