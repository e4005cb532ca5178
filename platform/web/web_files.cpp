#include "platform/web/web_files.h"

#include <emscripten.h>

namespace platform {

namespace {

// The sync itself lives in the page (pre.js), which also flushes on visibilitychange.
void request_sync() {
    EM_ASM({ Module.quizSync.request(); });
}

}  // namespace

SyncState WebFiles::state() {
    return static_cast<SyncState>(EM_ASM_INT({ return Module.quizSync.stateCode(); }));
}

bool WebFiles::remove(const std::string& name) {
    bool ok = disk_.remove(name);
    if (ok) request_sync();
    return ok;
}

bool WebFiles::write_atomic(const std::string& name, std::string_view bytes) {
    bool refusing = state() == SyncState::Failed;
    bool ok = disk_.write_atomic(name, bytes);
    // Tried again either way: a storage that has room again keeps this write.
    if (ok) request_sync();
    return ok && !refusing;
}

bool WebFiles::rename(const std::string& from, const std::string& to) {
    bool ok = disk_.rename(from, to);
    if (ok) request_sync();
    return ok;
}

}  // namespace platform
