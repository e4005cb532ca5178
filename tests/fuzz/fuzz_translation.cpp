// Any text as a translation table or the list of offered languages.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/ui/translator.h"

namespace {

class OneFileAssets : public platform::Assets {
  public:
    explicit OneFileAssets(std::string text) : text_(std::move(text)) {}
    bool mount(const std::string&) override { return false; }
    bool exists(const std::string&) const override { return true; }
    std::optional<std::string> read(const std::string&) const override { return text_; }

  private:
    std::string text_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    OneFileAssets assets(std::string(reinterpret_cast<const char*>(data), size));
    ui::Translator t(assets, {"pt-BR", "", "../../etc"});
    size_t sink = 0;
    for (const char* code : {"", "ar", "pt-BR", "../x", "EN"}) {
        t.set_locale(code);
        for (const char* key : {"menu.play", "", "splash.title", "x"})
            sink += t.tr(key).size();
    }
    return sink == 1 ? 1 : 0;
}
