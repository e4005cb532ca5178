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

std::optional<bool> WebFiles::kept_under_pressure() const {
    int kept = EM_ASM_INT({
        const p = Module.quizSync.persisted;
        return p == null ? -1 : p ? 1 : 0;
    });
    if (kept < 0) return std::nullopt;
    return kept == 1;
}

std::optional<bool> WebFiles::take_storage_change() {
    SyncState now = state();
    if (now == SyncState::Failed && !refusing_) {
        refusing_ = true;
        return false;
    }
    if (now == SyncState::Stored && refusing_) {
        refusing_ = false;
        return true;
    }
    return std::nullopt;
}

FileResult WebFiles::remove(const std::string& name) {
    FileResult r = disk_.remove(name);
    if (r.ok()) request_sync();
    return r;
}

FileResult WebFiles::write_atomic(const std::string& name, std::string_view bytes) {
    bool refusing = state() == SyncState::Failed;
    FileResult r = disk_.write_atomic(name, bytes);
    // Tried again either way: a storage that has room again keeps this write.
    if (r.ok()) request_sync();
    if (r.ok() && refusing)
        return {FileProblem::Failed,
                "write " + name + ": the browser's storage refused the last save"};
    return r;
}

FileResult WebFiles::rename(const std::string& from, const std::string& to) {
    FileResult r = disk_.rename(from, to);
    if (r.ok()) request_sync();
    return r;
}

}  // namespace platform
