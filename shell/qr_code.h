#pragma once
// A QR code of a text as square modules, for a control's bitmap.

#include <cstdint>
#include <string>
#include <vector>

namespace shell {

struct QrModules {
    int width = 0;  // modules per side, the quiet zone included; 0 when it cannot be made
    std::vector<uint8_t> dark;
};

// Error correction L (a screen is not a torn label, and a long code stays coarse enough to
// scan); four light modules around, as scanners expect.
QrModules qr_modules(const std::string& text);

}  // namespace shell
