#include <gtest/gtest.h>

#include <string>

#include "platform/headless/headless.h"
#include "platform/ui/translator.h"
#include "shell/web.h"

namespace {

TEST(WebAddress, OnlyHttpAndHttpsAddressesWithAHostPass) {
    struct Case {
        std::string url;
        bool ok;
    } cases[] = {
        {"https://en.wikipedia.org/wiki/X", true},
        {"http://example.com", true},
        {"HTTP://example.com/", true},
        {"HtTpS://example.com/a?b=c#d", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com/", false},
        {"https:example.com", false},
        {"https://", false},
        {"https:///path", false},
        {"https://exa mple.com", false},
        {"https://example.com/\n", false},
        {"https://example.com/\x7f", false},
        {"https://example.com/\tx", false},
        {" https://example.com/", false},
        {"", false},
        {"https://example.com/a\xe2\x80\xa8"
         "b",
         false},  // line separator
        {"https://example.com/a\xe2\x80\xa9"
         "b",
         false},  // paragraph separator
        {"https://example.com/a\xc2\x85"
         "b",
         false},  // next line, a C1 control
        {"https://example.com/a\xc2\x9f"
         "b",
         false},
        {"https://example.com/M\xc3\xbcller", true},  // ü is a letter
        {"https://example.com/\xe2\x80\x94", true},   // an em dash
        {"https://user@example.com/", false},
        {"https://user:pw@example.com/", false},
        {"https://en.wikipedia.org@evil.example/", false},
        {"https://example.com/mail?to=a@b.example", true},  // an @ past the host is data
        {"https://example.com/#a@b", true},
        // The host ends at the first of / ? #, so an @ in a query or fragment right after it
        // is data too.
        {"https://example.com?to=a@b.example", true},
        {"https://example.com#a@b", true},
        {"https://example.com?@evil.example", true},
        {"https://example.com/" + std::string(2048 - 20, 'a'), true},
        {"https://example.com/" + std::string(2049 - 20, 'a'), false},
    };
    for (auto& c : cases)
        EXPECT_EQ(shell::is_web_address(c.url), c.ok) << c.url;
}

TEST(WebAddress, ARefusedAddressNeverReachesTheBrowser) {
    headless::RecordingBrowser browser;
    headless::RecordingConsole console;
    shell::open_web_address(browser, console, "file:///etc/passwd");
    shell::open_web_address(browser, console, "https://example.com/");
    ASSERT_EQ(browser.opened.size(), 1u);
    EXPECT_EQ(browser.opened[0], "https://example.com/");
    ASSERT_EQ(console.lines.size(), 1u);
    EXPECT_EQ(console.lines[0].text, "Refused to open an address that is not http or https");
}

// Assets whose terms page lies on disk, as on a desktop install.
class PageAssets : public headless::DirAssets {
  public:
    using headless::DirAssets::DirAssets;
    std::optional<std::string> file_url(const std::string& path) const override {
        if (path.starts_with("assets/terms") && exists(path)) return "file:///opt/quiz/" + path;
        return std::nullopt;
    }
};

// Assets a browser cannot be shown as a page, as in a build without its files on disk.
class NoPageAssets : public headless::DirAssets {
  public:
    using headless::DirAssets::DirAssets;
    std::optional<std::string> file_url(const std::string&) const override { return std::nullopt; }
};

TEST(OpenPage, TheTermsOfTheLanguageInUseInEveryOfferedLanguage) {
    headless::DirAssets plain(QUIZ_SOURCE_DIR);
    NoPageAssets no_pages(QUIZ_SOURCE_DIR);
    PageAssets desktop(QUIZ_SOURCE_DIR);
    ui::Translator translator(plain, {});
    for (const auto& code : translator.offered()) {
        SCOPED_TRACE(code);
        std::string page = shell::page_in_language(desktop, "assets/terms.html", code);
        EXPECT_EQ(page, code == "en" ? "assets/terms.html" : "assets/terms." + code + ".html");
        auto text = plain.read(page);
        ASSERT_TRUE(text);
        EXPECT_NE(text->find("<html lang=\"" + code + "\""), std::string::npos);
        // A build that cannot show the page as a file shows the English one.
        EXPECT_EQ(shell::page_in_language(no_pages, "assets/terms.html", code),
                  "assets/terms.html");
    }
    // A code from the save that is no plain language code never becomes a path.
    EXPECT_EQ(shell::page_in_language(desktop, "assets/terms.html", "../x"), "assets/terms.html");
    EXPECT_EQ(shell::page_in_language(desktop, "assets/terms.html", "xx"), "assets/terms.html");
}

TEST(OpenPage, TheOwnPageWhereItIsAFileElseTheWebAddress) {
    headless::RecordingBrowser browser;
    headless::RecordingConsole console;
    NoPageAssets plain(QUIZ_SOURCE_DIR);
    PageAssets desktop(QUIZ_SOURCE_DIR);
    const std::string web = "https://www.example.com/terms";
    struct Case {
        const platform::Assets& assets;
        std::string page, url, opened;
    };
    const Case cases[] = {
        {desktop, "assets/terms.html", web, "file:///opt/quiz/assets/terms.html"},
        {plain, "assets/terms.html", web, web},
        {desktop, "", web, web},
        // Never a path out of the asset folder, nor a page the build lacks.
        {desktop, "assets/../../etc/passwd", web, web},
        {desktop, "/etc/passwd", web, web},
        {desktop, "assets/other.html", "javascript:alert(1)", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page + " " + c.url);
        browser.opened.clear();
        bool went = shell::open_page(browser, console, c.assets, c.page, c.url);
        EXPECT_EQ(went, !c.opened.empty());
        if (c.opened.empty())
            EXPECT_TRUE(browser.opened.empty());
        else
            EXPECT_EQ(browser.opened, std::vector<std::string>{c.opened});
    }
}

}  // namespace
