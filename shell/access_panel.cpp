/*
 * Ties three buttons to the shared options and shows their state in words. A press plays its
 * sound, changes one option through its setter, then has show_state read the captions back from
 * the options, so no copy of the state is kept here.
 */
#include "shell/access_panel.h"

#include "shell/audio.h"

namespace shell {

namespace {

// Goes round in a ring: Normal, Large, Largest, then Normal again through the return after the
// switch.
TextSize next_size(TextSize s) {
    switch (s) {
        case TextSize::Normal:
            return TextSize::Large;
        case TextSize::Large:
            return TextSize::Largest;
        case TextSize::Largest:
            break;
    }
    return TextSize::Normal;
}

const char* size_caption(TextSize s) {
    switch (s) {
        case TextSize::Normal:
            break;
        case TextSize::Large:
            return "access.text_large";
        case TextSize::Largest:
            return "access.text_largest";
    }
    return "access.text_normal";
}

}  // namespace

AccessPanel::AccessPanel(Services& services, ui::Screen& screen)
    : services_(services), screen_(screen) {}

void AccessPanel::wire() {
    Options& options = services_.options;
    // The handlers hold this object and the options by address, so both must live as long as the
    // buttons can be pressed.
    screen_.on_pressed("TextSize", [this, &options] {
        services_.audio.play(effect::ButtonInterfacePressed);
        options.set_text_size(next_size(options.text_size()));
        show_state();
    });
    screen_.on_pressed("ReducedMotion", [this, &options] {
        services_.audio.play(effect::ButtonInterfacePressed);
        options.set_reduced_motion(!options.reduced_motion());
        show_state();
    });
    screen_.on_pressed("RelaxedClock", [this, &options] {
        services_.audio.play(effect::ButtonInterfacePressed);
        options.set_relaxed_time_attack(!options.relaxed_time_attack());
        show_state();
    });
    show_state();
}

void AccessPanel::show() {
    // Refreshed before it is seen, in case an option changed elsewhere.
    show_state();
    screen_.get("AccessPanel").visible = true;
}

void AccessPanel::hide() {
    screen_.get("AccessPanel").visible = false;
}

void AccessPanel::show_state() {
    const Options& options = services_.options;
    screen_.get("TextSize").text = size_caption(options.text_size());
    screen_.get("ReducedMotion").text =
        options.reduced_motion() ? "access.motion_on" : "access.motion_off";
    // The caption tells the clock's state, the reverse of the option: relaxed on reads as clock
    // off.
    screen_.get("RelaxedClock").text =
        options.relaxed_time_attack() ? "access.clock_off" : "access.clock_on";
}

}  // namespace shell
