#include <gtest/gtest.h>

#include <filesystem>

#include "platform/headless/headless.h"
#include "shell/audio.h"

namespace {

TEST(Audio, StartsOnAndTwoTogglesComeBack) {
    headless::RecordingSound sound;
    sound.set_muted(true);  // whatever the output was, a start turns sound on
    shell::Audio audio(sound);
    EXPECT_TRUE(audio.is_on());
    EXPECT_FALSE(sound.muted());
    audio.toggle();
    EXPECT_FALSE(audio.is_on());
    EXPECT_TRUE(sound.muted());
    audio.toggle();
    EXPECT_TRUE(audio.is_on());
    EXPECT_FALSE(sound.muted());
}

TEST(Audio, EffectsStartWhileMuted) {
    headless::RecordingSound sound;
    shell::Audio audio(sound);
    audio.toggle();
    audio.play(shell::effect::InGameLetteraMessa);
    ASSERT_EQ(sound.started.size(), 1u);
    EXPECT_EQ(sound.started[0], "InGameLetteraMessa");
    EXPECT_TRUE(sound.muted());
}

TEST(Audio, IconShowsTheOppositeState) {
    headless::RecordingSound sound;
    shell::Audio audio(sound);
    ui::Control icon(ui::Kind::TextureRect, "SoundTexture");
    audio.apply_icon(icon);
    EXPECT_EQ(icon.image, "assets/pics/sound_off.webp");
    audio.toggle();
    audio.apply_icon(icon);
    EXPECT_EQ(icon.image, "assets/pics/sound_on.webp");
}

TEST(Audio, TellsTheOutputEveryEffectAndEachHasItsFile) {
    headless::RecordingSound sound;
    shell::Audio audio(sound);
    std::vector<std::string> want = {"ButtonInterfacePressed",
                                     "InGameLetteraMessa",
                                     "InGameLetteraTolta",
                                     "InGameIndovinato",
                                     "Vento",
                                     "Countdown"};
    EXPECT_EQ(sound.effects, want);
    for (const auto& name : sound.effects)
        EXPECT_TRUE(std::filesystem::is_regular_file(std::string(QUIZ_SOURCE_DIR) +
                                                     "/assets/sounds/" + name + ".wav"))
            << name;
}

}  // namespace
