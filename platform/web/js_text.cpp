#include "platform/web/js_text.h"

#include <emscripten.h>

#include <vector>

EM_JS(int, web_stash_length, (), { return lengthBytesUTF8(String(Module.quizStash || "")); });

EM_JS(void, web_stash_copy, (char* out, int size), {
    stringToUTF8(String(Module.quizStash || ""), out, size);
    Module.quizStash = "";
});

namespace platform {

std::string take_js_stash() {
    int length = web_stash_length();
    std::vector<char> bytes(static_cast<size_t>(length) + 1);
    web_stash_copy(bytes.data(), length + 1);
    return std::string(bytes.data(), static_cast<size_t>(length));
}

}  // namespace platform
