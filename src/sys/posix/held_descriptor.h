#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <utility>

#include "base/posix/descriptor.h"
#include "sys/host.h"

namespace quelp::sys {

// A file held open by its descriptor (sys/posix/files.cpp), which it is started from
// (sys/posix/process.cpp).
class HeldDescriptor final : public HeldFile {
  public:
    HeldDescriptor(const Host& host, UniqueDescriptor descriptor)
        : host_(host), descriptor_(std::move(descriptor)) {}

    std::expected<bool, UnknownIdentity> is_running_executable() const override;
    std::expected<std::string, Fault> final_path() const override;
    std::expected<std::uint32_t, Fault> run(const ProgramStart& start) const override;

  private:
    const Host& host_;
    UniqueDescriptor descriptor_;
};

}  // namespace quelp::sys
