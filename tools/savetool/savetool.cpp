// Reads and writes save files for a given device identifier, through the game's own store.
//   savetool show FILE --device ID    prints the record as JSON
//   savetool write FILE --device ID   saves the JSON object on standard input as FILE

#include <filesystem>
#include <iostream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/files/disk_files.h"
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
        if (r.status != progress::SaveStore::Status::Object) {
            return fail(file.string() + ": does not read as a save record for this device");
        }
        std::cout << r.value.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
        return 0;
    }

    std::string input((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    nlohmann::json record = nlohmann::json::parse(input, nullptr, false);
    if (!record.is_object()) return fail("standard input is not a JSON object");
    if (!store.write(progress::record_text(record)))
        return fail("could not write " + file.string());
    return 0;
}
