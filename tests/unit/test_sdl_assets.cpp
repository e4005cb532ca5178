// Every picture, portrait and font the game ships loads through the real loaders, and every
// image a layout names exists.
// Built only where the unit tests link the SDL platform (QUIZ_TESTS_WITH_SDL).
#ifdef QUIZ_TESTS_WITH_SDL

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/sdl/physfs_assets.h"

namespace {

namespace fs = std::filesystem;

// Paths under the asset root with one of the endings, as the game names them.
std::vector<std::string> asset_files(const std::string& dir, const std::string& ending) {
    std::vector<std::string> out;
    for (auto& e : fs::recursive_directory_iterator(fs::path(QUIZ_SOURCE_DIR) / dir))
        if (e.is_regular_file() && e.path().extension() == ending)
            out.push_back(fs::relative(e.path(), QUIZ_SOURCE_DIR).string());
    return out;
}

class RealAssets : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0);
        IMG_Init(IMG_INIT_WEBP | IMG_INIT_PNG);
        assets = std::make_unique<platform::PhysfsAssets>("quiz_tests", QUIZ_SOURCE_DIR);
    }
    void TearDown() override {
        assets.reset();
        IMG_Quit();
        TTF_Quit();
    }

    bool decodes(const std::string& path) {
        auto bytes = assets->read(path);
        if (!bytes) return false;
        SDL_Surface* s =
            IMG_Load_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1);
        bool ok = s && s->w > 0 && s->h > 0;
        if (s) SDL_FreeSurface(s);
        return ok;
    }

    std::unique_ptr<platform::PhysfsAssets> assets;
};

TEST_F(RealAssets, EveryPictureAndPortraitDecodes) {
    auto pictures = asset_files("assets/pics", ".webp");
    ASSERT_GE(pictures.size(), 49u + 10u);
    for (auto& p : pictures)
        EXPECT_TRUE(decodes(p)) << p;
    ASSERT_TRUE(assets->mount("pg.zip"));
    for (int key = 10; key <= 339; ++key) {
        std::string portrait = "pg.zip:" + std::to_string(key) + ".webp";
        EXPECT_TRUE(decodes(portrait)) << portrait;
    }
    EXPECT_FALSE(decodes("pg.zip:340.webp"));
}

TEST_F(RealAssets, OnlyAPlainAssetFileHasAnAddressTheBrowserCanOpen) {
    auto url = assets->file_url("assets/terms.html");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->rfind("file:///", 0), 0u) << *url;
    EXPECT_TRUE(url->ends_with("/assets/terms.html")) << *url;
    EXPECT_EQ(url->find(' '), std::string::npos);
    ASSERT_TRUE(assets->mount("pg.zip"));
    EXPECT_FALSE(assets->file_url("pg.zip:100.webp"));
    EXPECT_FALSE(assets->file_url("assets/no-such-page.html"));
}

TEST_F(RealAssets, EveryFontOpens) {
    auto fonts = asset_files("assets/fonts", ".ttf");
    ASSERT_EQ(fonts.size(), 7u);
    for (auto& f : fonts) {
        auto bytes = assets->read(f);
        ASSERT_TRUE(bytes) << f;
        TTF_Font* font = TTF_OpenFontRW(
            SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1, 40);
        EXPECT_NE(font, nullptr) << f;
        if (font) TTF_CloseFont(font);
    }
}

TEST_F(RealAssets, EveryImageALayoutNamesExists) {
    int named = 0;
    std::function<void(const nlohmann::json&, const std::string&)> walk =
        [&](const nlohmann::json& j, const std::string& file) {
            if (j.is_object()) {
                for (auto& [k, v] : j.items()) {
                    if ((k == "image" || k == "nine_slice") && v.is_string() &&
                        !v.get<std::string>().empty()) {
                        ++named;
                        EXPECT_TRUE(assets->exists(v.get<std::string>()))
                            << file << ": " << v.get<std::string>();
                    }
                    walk(v, file);
                }
            } else if (j.is_array()) {
                for (auto& v : j)
                    walk(v, file);
            }
        };
    for (auto& layout : asset_files("assets/layouts", ".json")) {
        std::ifstream in(fs::path(QUIZ_SOURCE_DIR) / layout);
        std::stringstream ss;
        ss << in.rdbuf();
        walk(nlohmann::json::parse(ss.str()), layout);
    }
    EXPECT_GT(named, 10);
}

}  // namespace

#endif  // QUIZ_TESTS_WITH_SDL
