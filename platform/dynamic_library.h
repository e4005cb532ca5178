#pragma once
// Libraries the desktop game opens when first needed instead of linking them, so that they
// and the libraries behind them are not loaded before the window opens.

#include <dlfcn.h>

namespace platform {

// Null when the library is not there. Never closed: its own threads may still run in it.
inline void* open_library(const char* soname) {
    return dlopen(soname, RTLD_NOW | RTLD_LOCAL);
}

// f takes the library's function of that name; false when it has none.
template <class F>
bool bind_symbol(void* lib, const char* name, F& f) {
    f = reinterpret_cast<F>(dlsym(lib, name));
    return f != nullptr;
}

}  // namespace platform
