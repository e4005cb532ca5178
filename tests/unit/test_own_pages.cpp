// A layout's terms_page opens only the game's own pages, even where every asset lies on disk
// and could be shown as a file:// address.

#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "shell/web.h"

namespace {

// Every asset that exists has a file:// address, as on a desktop install.
class FileAssets : public headless::DirAssets {
  public:
    using headless::DirAssets::DirAssets;
    std::optional<std::string> file_url(const std::string& path) const override {
        if (!exists(path)) return std::nullopt;
        return "file:///opt/quiz/" + path;
    }
};

TEST(OwnPages, ATermsPageOpensOnlyTheGamesOwnPages) {
    headless::RecordingBrowser browser;
    headless::RecordingConsole console;
    FileAssets assets(QUIZ_SOURCE_DIR);
    const std::string web = "https://www.example.com/terms";
    struct Case {
        const char* page;
        bool own;
    };
    const Case cases[] = {
        {"assets/terms.html", true},      {"assets/default_record.json", false},
        {"assets/settings.json", false},  {"assets/layouts/MainMenu.json", false},
        {"assets/pics/logo.webp", false}, {"assets/translations/en.json", false},
        {"assets//terms.html", false},    {"assets/../assets/terms.html", false},
        {"assets/terms.html?x=1", false}, {"assets/terms.html#top", false},
        {"assets/terms%2ehtml", false},   {"assets/.html", false},
        {"/assets/terms.html", false},    {"file:///etc/passwd", false},
        {"assets/terms.HTML", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        EXPECT_EQ(shell::is_own_page(c.page), c.own);
        browser.opened.clear();
        shell::open_page(browser, console, assets, c.page, web);
        ASSERT_EQ(browser.opened.size(), 1u);
        // Anything but a page of the game's own goes to the web address instead.
        EXPECT_EQ(browser.opened[0], c.own ? "file:///opt/quiz/" + std::string(c.page) : web);
    }
}

}  // namespace
