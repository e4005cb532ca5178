// Reads and writes save files for a given device identifier, through the game's own store.
//   savetool show FILE --device ID    prints the record as JSON
//   savetool write FILE --device ID   saves the JSON object on standard input as FILE

#include <filesystem>
#include <iostream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/files/disk_files.h"
#include "progress/record_text.h"
#include "progress/save_store.h"
#include "progress/save_system.h"

namespace {

class GivenDevice : public platform::DeviceId {
  public:
    explicit GivenDevice(std::string id) : id_(std::move(id)) {}
    std::string device_id() const override { return id_; }

  private:
    std::string id_;
};

int fail(const std::string& line) {
    std::cerr << "savetool: " << line << "\n";
    return 1;
}

int usage() {
    return fail("usage: savetool show|write FILE --device ID");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5 || std::string(argv[3]) != "--device") return usage();
    const std::string command = argv[1];
    if (command != "show" && command != "write") return usage();
    // An empty identifier would make a file that no real device can read.
    if (std::string(argv[4]).empty()) return fail("the device identifier is empty");

    std::filesystem::path file(argv[2]);
    std::string name = file.filename().string();
    if (name.empty()) return fail("no file name in " + file.string());
    std::string dir = file.has_parent_path() ? file.parent_path().string() : ".";
    platform::DiskFiles files(dir);
    GivenDevice device(argv[4]);
    progress::SaveStore store(files, device, name);

    if (command == "show") {
        progress::SaveStore::ReadResult r = store.read();
        if (r.status == progress::SaveStore::Status::Missing)
            return fail(file.string() + ": no such file");
        if (r.status == progress::SaveStore::Status::Unavailable)
            return fail(file.string() + ": cannot be read: " + r.reason.detail);
        if (r.status != progress::SaveStore::Status::Object) {
            return fail(file.string() + ": does not read as a save record for this device");
        }
        std::cout << r.value.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
        return 0;
    }

    // Bounded like the game's own read: standard input may be a device that never ends.
    std::string input;
    char buf[65536];
    while (std::cin.read(buf, sizeof buf) || std::cin.gcount() > 0) {
        input.append(buf, static_cast<size_t>(std::cin.gcount()));
        if (input.size() > progress::container::kMaxFileBytes)
            return fail("standard input is larger than a save may be");
    }
    if (progress::nests_deeper_than(input, progress::kMaxRecordDepth))
        return fail("standard input nests deeper than " +
                    std::to_string(progress::kMaxRecordDepth) + " levels");
    nlohmann::json record = nlohmann::json::parse(input, nullptr, false);
    if (!record.is_object()) return fail("standard input is not a JSON object");
    progress::SaveStore::WriteResult written = store.write(progress::record_text(record));
    if (!written.ok()) return fail("could not write " + file.string() + ": " + written.file.detail);
    if (!written.kept_aside.empty())
        std::cerr << "savetool: kept the unreadable file aside as " << written.kept_aside << "\n";
    return 0;
}
