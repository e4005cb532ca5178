#pragma once
// Console lines on the standard output and error stream, flushed one by one.

#include "platform/services.h"

namespace platform {

class StdConsole : public Console {
  public:
    void out(const std::string& line) override;
    void err(const std::string& line) override;
};

}  // namespace platform
