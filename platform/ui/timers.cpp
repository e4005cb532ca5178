#include "platform/ui/timers.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {
int64_t to_us(double seconds) {
    if (!(seconds > 0)) return 1;  // a zero wait still fires on the next frame, never in a loop
    return static_cast<int64_t>(std::llround(std::min(seconds, 1e7) * 1e6));
}
}  // namespace

Timer::Timer(TimerSet& set, double seconds, bool one_shot, std::function<void()> f)
    : set_(set), wait_us_(to_us(seconds)), one_shot_(one_shot), on_timeout_(std::move(f)) {}

void Timer::start() {
    running_ = true;
    paused_ = false;
    deadline_ = set_.now() + wait_us_;
}

void Timer::stop() {
    running_ = false;
    paused_ = false;
}

void Timer::pause() {
    if (!running_ || paused_) return;
    paused_ = true;
    left_ = deadline_ - set_.now();
}

void Timer::resume() {
    if (!running_ || !paused_) return;
    paused_ = false;
    deadline_ = set_.now() + left_;
}

Timer& TimerSet::create(double seconds, bool one_shot, std::function<void()> on_timeout) {
    timers_.push_back(
        std::unique_ptr<Timer>(new Timer(*this, seconds, one_shot, std::move(on_timeout))));
    return *timers_.back();
}

void TimerSet::advance(int64_t now_us, const std::function<bool()>& halted) {
    for (;;) {
        if (halted && halted()) break;
        Timer* next = nullptr;
        // Indexes, not iterators: a handler may create timers.
        for (size_t i = 0; i < timers_.size(); ++i) {
            Timer* t = timers_[i].get();
            if (t->running_ && !t->paused_ && t->deadline_ <= now_us &&
                (!next || t->deadline_ < next->deadline_))
                next = t;
        }
        if (!next) break;
        // Handlers see the moment the timer was due, so chained timers keep their rhythm.
        now_ = std::max(now_, next->deadline_);
        if (next->one_shot_)
            next->running_ = false;
        else
            next->deadline_ += next->wait_us_;
        if (next->on_timeout_) next->on_timeout_();
    }
    now_ = std::max(now_, now_us);
}

}  // namespace ui
