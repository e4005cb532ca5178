#pragma once
// The device identifier: the machine id, else the D-Bus machine id, else the host name.

#include <string>
#include <vector>

#include "platform/services.h"

namespace platform {

class MachineDeviceId : public DeviceId {
  public:
    // The files are tried in order; the host name is the last resort.
    explicit MachineDeviceId(std::vector<std::string> files = {"/etc/machine-id",
                                                               "/var/lib/dbus/machine-id"});
    std::string device_id() const override { return id_; }

  private:
    std::string id_;
};

// Whitespace cut from both ends.
std::string trim_id(const std::string& text);

}  // namespace platform
