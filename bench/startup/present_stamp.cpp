// Preloaded into a program under measurement: notes the moment its first SDL_RenderPresent
// returns, in CLOCK_MONOTONIC nanoseconds, in the file named by PRESENT_STAMP_FILE. Nothing
// of the program itself changes, and neither the game nor the floor links it.

#include <dlfcn.h>
#include <time.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

struct SDL_Renderer;

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    using Present = void (*)(SDL_Renderer*);
    static Present real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    static std::atomic<bool> stamped{false};
    if (real) real(renderer);
    if (stamped.exchange(true)) return;
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    if (const char* path = std::getenv("PRESENT_STAMP_FILE")) {
        if (FILE* f = std::fopen(path, "a")) {
            std::fprintf(f, "present_ns %lld\n",
                         static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec);
            std::fclose(f);
        }
    }
}
