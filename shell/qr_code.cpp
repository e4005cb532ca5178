#include "shell/qr_code.h"

#include <qrencode.h>

namespace shell {

QrModules qr_modules(const std::string& text) {
    QrModules out;
    // Case-sensitive 8-bit hinting lets the library pick the alphanumeric mode where it fits.
    QRcode* code = QRcode_encodeString(text.c_str(), 0, QR_ECLEVEL_L, QR_MODE_8, 1);
    if (!code) return out;
    constexpr int kQuiet = 4;
    int side = code->width;
    out.width = side + 2 * kQuiet;
    out.dark.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.width), 0);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if (code->data[y * side + x] & 1)
                out.dark[static_cast<size_t>((y + kQuiet) * out.width + x + kQuiet)] = 1;
    QRcode_free(code);
    return out;
}

}  // namespace shell
