#pragma once
// One-shot and repeating timers on the app's clock, with pause and resume.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace ui {

class TimerSet;

class Timer {
  public:
    void start();  // (re)starts a full interval from now
    void stop();
    void pause();   // keeps what is left of the interval
    void resume();  // goes on where pause left off

  private:
    friend class TimerSet;
    Timer(TimerSet& set, double seconds, bool one_shot, std::function<void()> f);
    TimerSet& set_;
    int64_t wait_us_;
    bool one_shot_;
    std::function<void()> on_timeout_;
    bool running_ = false, paused_ = false;
    int64_t deadline_ = 0, left_ = 0;
};

// Owns timers for a lifetime (a screen, or the app); they die with it.
class TimerSet {
  public:
    explicit TimerSet(int64_t now_us = 0) : now_(now_us) {}
    Timer& create(double seconds, bool one_shot, std::function<void()> on_timeout);
    // Fires every timer due up to now_us, earliest first; stops early once halted() says so.
    void advance(int64_t now_us, const std::function<bool()>& halted = {});
    int64_t now() const { return now_; }

  private:
    std::vector<std::unique_ptr<Timer>> timers_;
    int64_t now_;
};

}  // namespace ui
