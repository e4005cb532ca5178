#include "platform/sdl/machine_device_id.h"

#include <unistd.h>

#include <climits>
#include <fstream>
#include <sstream>

namespace platform {

std::string trim_id(const std::string& text) {
    const char* space = " \t\r\n\v\f";
    size_t begin = text.find_first_not_of(space);
    if (begin == std::string::npos) return "";
    size_t end = text.find_last_not_of(space);
    return text.substr(begin, end - begin + 1);
}

MachineDeviceId::MachineDeviceId(std::vector<std::string> files) {
    for (auto& f : files) {
        std::ifstream in(f);
        if (!in) continue;
        std::ostringstream s;
        s << in.rdbuf();
        id_ = trim_id(s.str());
        if (!id_.empty()) return;
    }
    char host[HOST_NAME_MAX + 1] = {};
    if (gethostname(host, sizeof host - 1) == 0) id_ = trim_id(host);
}

}  // namespace platform
