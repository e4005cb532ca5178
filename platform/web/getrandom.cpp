// This emscripten's C library declares getrandom but has only getentropy (the browser's
// crypto.getRandomValues), which the file layer's temporary names need.

// Its sys/random.h needs size_t declared before it.
#include <cstddef>

#include <sys/random.h>
#include <unistd.h>

#include <algorithm>

extern "C" ssize_t getrandom(void* buffer, size_t length, unsigned /*flags*/) {
    auto* out = static_cast<unsigned char*>(buffer);
    size_t done = 0;
    // getentropy gives at most 256 bytes a call.
    while (done < length) {
        size_t n = std::min<size_t>(256, length - done);
        if (getentropy(out + done, n) != 0) return done ? static_cast<ssize_t>(done) : -1;
        done += n;
    }
    return static_cast<ssize_t>(done);
}
