// Save and load of catalogue-sized records beside the floors of the same bytes: a durable
// atomic replace (temp file, write, fsync, rename, directory fsync) timed interleaved with
// the save in one loop, and a raw write+fsync and raw read for reference.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/files/disk_files.h"
#include "platform/headless/headless.h"
#include "progress/record_parse.h"
#include "progress/record_text.h"
#include "progress/save_system.h"

namespace {

using nlohmann::json;

class QuietConsole : public platform::Console {
  public:
    void out(const std::string&) override {}
    void err(const std::string&) override {}
};

// `players` players with fields of catalogue-like lengths: 330 give about 59 KB of JSON.
json catalogue_sized_record(int players) {
    json r = json::object();
    for (int key = 10; key < 10 + players; ++key) {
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
    explicit Setup(int players = 330) : record(catalogue_sized_record(players)) { sys.load(); }
    Dir dir;
    platform::DiskFiles files{dir.path};
    headless::FixedDevice device{"bench-device-identifier"};
    QuietConsole console;
    json record;
    // Created after `record` is filled; load() creates the file and derives the key.
    progress::SaveSystem sys{files, device, console, record};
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

// The floor of a save, written without the game's code: the same steps a durable replace
// needs on POSIX.
bool durable_replace(const std::string& dir, const std::string& bytes) {
    std::string path = dir + "/floor.bin", tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size()) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok && ::rename(tmp.c_str(), path.c_str()) == 0;
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ok = dfd >= 0 && ::fsync(dfd) == 0 && ok;
    if (dfd >= 0) ::close(dfd);
    return ok;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// One save after one changed field, as the game saves, paired with the floor in the same
// loop; the order inside a pair alternates so neither always follows the other's fsync.
// Counters: median save and floor times and the median of the per-pair ratios.
void BM_SaveVsAtomicFloor(benchmark::State& state) {
    Setup s(static_cast<int>(state.range(0)));
    std::string bytes = s.file_bytes();
    std::vector<double> save_us, floor_us, ratio;
    using clock = std::chrono::steady_clock;
    auto us = [](clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count();
    };
    int turn = 0;
    for (auto _ : state) {
        s.sys.set_player_field(10 + turn % 300, "singole_comprate", turn % 3);
        s.sys.set_coins(100 + turn % 7);
        double save = 0, floor = 0;
        for (int part = 0; part < 2; ++part) {
            bool do_save = (part == 0) == (turn % 2 == 0);
            auto t0 = clock::now();
            if (do_save) {
                s.sys.save();
            } else if (!durable_replace(s.dir.path, bytes)) {
                state.SkipWithError("floor write failed");
            }
            (do_save ? save : floor) = us(clock::now() - t0);
        }
        save_us.push_back(save);
        floor_us.push_back(floor);
        ratio.push_back(save / floor);
        ++turn;
    }
    state.counters["save_us"] = median(save_us);
    state.counters["floor_us"] = median(floor_us);
    state.counters["ratio"] = median(ratio);
    set_bytes(state, bytes.size());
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

// The record's whole text, as the first save after a load of another file writes it.
void BM_RecordText(benchmark::State& state) {
    json record = catalogue_sized_record(330);
    for (auto _ : state)
        benchmark::DoNotOptimize(progress::record_text(record));
}

// Loads the two files in turn, each written before its load outside the timing, so nothing of
// the previous load can stand in for this one.
void time_loads(benchmark::State& state, Setup& s, const std::string& first,
                const std::string& second) {
    bool flip = false;
    for (auto _ : state) {
        state.PauseTiming();
        if (!s.files.write_atomic(progress::SaveSystem::kFileName, flip ? first : second).ok())
            state.SkipWithError("write failed");
        flip = !flip;
        state.ResumeTiming();
        s.sys.load();
        benchmark::DoNotOptimize(s.sys.record());
    }
    set_bytes(state, first.size());
}

// A load of a file this run did not write: read, decrypt with the key in memory, parse. The
// two files differ in one member.
void BM_Load(benchmark::State& state) {
    Setup s(static_cast<int>(state.range(0)));
    std::string first = s.file_bytes();
    s.sys.set_coins(99);
    s.sys.save();
    time_loads(state, s, first, s.file_bytes());
}

// The same load when every player's text changed between the two files, so nothing of the
// record in memory can be kept: the cost of parsing the whole record.
void BM_LoadEveryPlayerChanged(benchmark::State& state) {
    int players = static_cast<int>(state.range(0));
    Setup s(players);
    std::string first = s.file_bytes();
    for (int key = 10; key < 10 + players; ++key)
        s.sys.mark_guessed(key);
    s.sys.save();
    time_loads(state, s, first, s.file_bytes());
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

// The load a start makes: the save was read ahead on a worker while the window opened (a
// pause here stands for that), so the splash's load only takes the worker's result over.
void BM_LoadInAStart(benchmark::State& state) {
    Setup s;
    for (auto _ : state) {
        state.PauseTiming();
        {
            progress::SaveSystem fresh(s.files, s.device, s.console, s.record);
            fresh.read_ahead();
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
            state.ResumeTiming();
            fresh.load();
            benchmark::DoNotOptimize(fresh.record());
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}

// The whole record's text parsed into the record in memory, by each reader: simdjson, as the
// desktop reads, and the JSON library alone, as the browser build does.
void BM_ParseRecord(benchmark::State& state) {
    auto reader = static_cast<progress::RecordReader>(state.range(0));
    state.SetLabel(reader == progress::RecordReader::Library ? "library" : "simdjson");
    std::string text = progress::record_text(catalogue_sized_record(3300));
    json record = json::object();
    progress::RecordParser parser(reader);
    for (auto _ : state) {
        if (!parser.parse_object_into(text, record)) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(record);
    }
    set_bytes(state, text.size());
}

BENCHMARK(BM_ParseRecord)
    ->Arg(static_cast<int>(progress::RecordReader::Library))
    ->Arg(static_cast<int>(progress::RecordReader::Simdjson))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveVsAtomicFloor)->Arg(330)->Arg(3300)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawWriteFsync)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecordText)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Load)->Arg(330)->Arg(3300)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadEveryPlayerChanged)->Arg(3300)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawRead)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadInAStart)->Iterations(40)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstLoad)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
