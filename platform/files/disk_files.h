#pragma once
// Files in one directory on disk, written atomically (temp file, fsync, rename, dir fsync).

#include <string>

#include "platform/services.h"

namespace platform {

class DiskFiles : public Files {
  public:
    explicit DiskFiles(std::string directory);
    bool exists(const std::string& name) const override;
    bool remove(const std::string& name) override;
    std::optional<std::string> read(const std::string& name) const override;
    bool write_atomic(const std::string& name, std::string_view bytes) override;
    bool rename(const std::string& from, const std::string& to) override;
    const std::string& directory() const { return dir_; }

  private:
    std::string path(const std::string& name) const;
    std::string dir_;
};

}  // namespace platform
