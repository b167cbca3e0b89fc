#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <utility>

#include "base/win32/handle.h"
#include "sys/host.h"

namespace quelp::sys {

// A file held open by its handle (sys/win32/files.cpp), and started by the path it was held by,
// which the hold pins (sys/win32/process.cpp).
class HeldHandle final : public HeldFile {
  public:
    HeldHandle(const Host& host, UniqueFile file, std::string path)
        : host_(host), file_(std::move(file)), path_(std::move(path)) {}

    std::expected<bool, UnknownIdentity> is_running_executable() const override;
    std::expected<std::string, Fault> final_path() const override;
    std::expected<std::uint32_t, Fault> run(const ProgramStart& start) const override;

  private:
    const Host& host_;
    UniqueFile file_;
    std::string path_;
};

}  // namespace quelp::sys
