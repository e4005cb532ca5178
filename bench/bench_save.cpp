// Save and load of a catalogue-sized record beside raw file I/O of the same bytes.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/files/disk_files.h"
#include "platform/headless/headless.h"
#include "progress/save_system.h"

namespace {

using nlohmann::json;

class QuietConsole : public platform::Console {
  public:
    void out(const std::string&) override {}
    void err(const std::string&) override {}
};

// 330 players with fields of catalogue-like lengths: about 59 KB of compact JSON.
json catalogue_sized_record() {
    json r = json::object();
    for (int key = 10; key <= 339; ++key) {
        std::string k = std::to_string(key);
        r[k] = {{"SURNAME", key % 7 == 0 ? "ÖZILÁSZ" : "SURNAMEX"},
                {"NAME", "FIRSTNAME"},
                {"LVL", key / 10},
                {"ISO", "IT"},
                {"URL", "https://en.wikipedia.org/wiki/Player_" + k},
                {"INDOVINATO", "false"},
                {"VIAFALSE", "false"},
                {"singole_comprate", 0}};
    }
    r["coins"] = 100;
    r["locale"] = "";
    r["ads"] = "yes";
    return r;
}

struct Dir {
    Dir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "bench-save-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~Dir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

struct Setup {
    Dir dir;
    platform::DiskFiles files{dir.path};
    headless::FixedDevice device{"bench-device-identifier"};
    QuietConsole console;
    json record = catalogue_sized_record();
    progress::SaveSystem sys{files, device, console, record};
    Setup() { sys.load(); }  // creates the file and derives the key
    std::string file_bytes() {
        std::string bytes;
        files.read(progress::SaveSystem::kFileName, bytes, progress::container::kMaxFileBytes);
        return bytes;
    }
};

void set_bytes(benchmark::State& state, size_t bytes) {
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void BM_Save(benchmark::State& state) {
    Setup s;
    for (auto _ : state)
        s.sys.save();
    set_bytes(state, s.file_bytes().size());
    state.counters["json_bytes"] = static_cast<double>(progress::record_text(s.record).size());
}

void BM_RawWriteFsync(benchmark::State& state) {
    Setup s;
    std::string bytes = s.file_bytes();
    std::string path = s.dir.path + "/raw.bin";
    for (auto _ : state) {
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size()) ||
            ::fsync(fd) != 0) {
            state.SkipWithError("raw write failed");
        }
        ::close(fd);
    }
    set_bytes(state, bytes.size());
}

// The parts of a save, to show where its time goes.
void BM_RecordText(benchmark::State& state) {
    json record = catalogue_sized_record();
    for (auto _ : state)
        benchmark::DoNotOptimize(progress::record_text(record));
}

void BM_AtomicWriteOnly(benchmark::State& state) {
    Setup s;
    std::string bytes = s.file_bytes();
    for (auto _ : state) {
        if (!s.files.write_atomic("atomic.bin", bytes).ok()) state.SkipWithError("write failed");
    }
    set_bytes(state, bytes.size());
}

void BM_Load(benchmark::State& state) {
    Setup s;
    for (auto _ : state) {
        s.sys.load();
        benchmark::DoNotOptimize(s.sys.record());
    }
    set_bytes(state, s.file_bytes().size());
}

void BM_RawRead(benchmark::State& state) {
    Setup s;
    std::string path = s.dir.path + "/" + progress::SaveSystem::kFileName;
    std::string buf(1 << 20, '\0');
    size_t got = 0;
    for (auto _ : state) {
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        ssize_t n = fd < 0 ? -1 : ::read(fd, buf.data(), buf.size());
        ::close(fd);
        if (n <= 0) state.SkipWithError("raw read failed");
        got = static_cast<size_t>(n);
        benchmark::DoNotOptimize(buf.data());
    }
    set_bytes(state, got);
}

// The first load of a run: the key is derived from the device identifier and the salt.
void BM_FirstLoad(benchmark::State& state) {
    Setup s;
    for (auto _ : state) {
        progress::SaveSystem fresh(s.files, s.device, s.console, json::object());
        fresh.load();
        benchmark::DoNotOptimize(fresh.record());
    }
}

BENCHMARK(BM_Save)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawWriteFsync)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecordText)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AtomicWriteOnly)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Load)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawRead)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstLoad)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
