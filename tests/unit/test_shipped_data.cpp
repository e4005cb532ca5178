// A shipped file that cannot be read or parsed stops the start with one line naming it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/game.h"
#include "platform/headless/headless.h"

namespace {

namespace fs = std::filesystem;

// A copy of the shipped assets made of links, with one file replaced or removed.
class AssetCopy {
  public:
    AssetCopy(const std::string& path, const char* content) {
        root_ = fs::temp_directory_path() / ("quiz-shipped-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        link_tree(fs::path(QUIZ_SOURCE_DIR) / "assets", root_ / "assets");
        fs::path target = root_ / path;
        fs::remove(target);
        if (content) std::ofstream(target) << content;
    }
    ~AssetCopy() { fs::remove_all(root_); }
    std::string root() const { return root_.string(); }

  private:
    static void link_tree(const fs::path& from, const fs::path& to) {
        fs::create_directories(to);
        for (auto& entry : fs::directory_iterator(from)) {
            // Only the folders that hold a file a case breaks are copied link by link.
            auto name = entry.path().filename();
            if (entry.is_directory() && (name == "layouts" || name == "translations"))
                link_tree(entry.path(), to / name);
            else
                fs::create_symlink(entry.path(), to / name);
        }
    }
    fs::path root_;
};

TEST(ShippedData, ABrokenFileStopsTheStartNamingTheFileAndTheFault) {
    const std::string rules_without_hints =
        R"({"rules": {"canvas": [1080, 1920], "modes_gate": 80, "probe_seconds": 3,
            "drag_threshold": 24, "time_attack": {}}, "probe": {"url": "http://x/"}})";
    const std::string price_as_text =
        R"({"rules": {"canvas": [1080, 1920], "modes_gate": 80, "probe_seconds": 3,
            "drag_threshold": 24, "hints": {"remove_wrong_price": "20",
            "reveal_letter_price": 10}, "time_attack": {}}, "probe": {"url": "http://x/"}})";
    nlohmann::json shipped;
    std::ifstream(std::string(QUIZ_SOURCE_DIR) + "/assets/settings.json") >> shipped;
    nlohmann::json no_fonts = shipped, bad_face = shipped;
    no_fonts.erase("fonts");
    bad_face["fonts"]["by_language"]["ja"] = {"assets/fonts/KosugiMaru-Regular.ttf"};
    const std::string no_fonts_text = no_fonts.dump(), bad_face_text = bad_face.dump();
    struct Case {
        std::string path;
        const char* content;  // nullptr: the file is missing
        std::string message;
    } cases[] = {
        {"assets/settings.json", no_fonts_text.c_str(),
         "assets/settings.json: fonts is missing or not an object"},
        {"assets/settings.json", bad_face_text.c_str(),
         "assets/settings.json: fonts.by_language.ja is not a [face file, size]"},
        {"assets/settings.json", nullptr, "assets/settings.json: missing or unreadable"},
        {"assets/settings.json", "{\"rules\": ", "assets/settings.json: not valid JSON ("},
        {"assets/settings.json", "[1, 2]", "assets/settings.json: not a JSON object"},
        {"assets/settings.json", "{}", "assets/settings.json: rules is missing or not an object"},
        {"assets/settings.json", rules_without_hints.c_str(),
         "assets/settings.json: rules.hints is missing"},
        {"assets/settings.json", price_as_text.c_str(),
         "assets/settings.json: rules.hints.remove_wrong_price is not a whole number"},
        {"assets/default_record.json", nullptr,
         "assets/default_record.json: missing or unreadable"},
        {"assets/default_record.json", "{\"10\": ", "assets/default_record.json: not valid JSON ("},
        {"assets/layouts/theme.json", nullptr, "assets/layouts/theme.json: missing or unreadable"},
        {"assets/translations/languages.json",
         "{\"offered\": ", "assets/translations/languages.json: not valid JSON ("},
        {"assets/translations/languages.json", "{\"offered\": []}",
         "assets/translations/languages.json: offered is not a list of language codes"},
        {"assets/layouts/theme.json", "{\"looks\": 3", "assets/layouts/theme.json: "},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.path + " <- " + (c.content ? c.content : "(missing)"));
        AssetCopy copy(c.path, c.content);
        headless::HeadlessPlatform hp{copy.root()};
        try {
            game::Game app(hp.platform);
            ADD_FAILURE() << "the app started";
        } catch (const shell::ShippedDataError& e) {
            std::string what = e.what();
            EXPECT_EQ(what.rfind(c.message, 0), 0u) << what;
            EXPECT_EQ(what.find('\n'), std::string::npos) << what;
        }
    }
}

TEST(ShippedData, TheShippedFilesStartTheApp) {
    headless::HeadlessPlatform hp{QUIZ_SOURCE_DIR};
    game::Game app(hp.platform);
    EXPECT_EQ(app.rules().canvas.x, 1080);
    EXPECT_EQ(app.rules().canvas.y, 1920);
    EXPECT_EQ(app.rules().modes_gate, 80);
}

}  // namespace
