#pragma once

#include <expected>
#include <string>
#include <utility>

#include "base/posix/descriptor.h"
#include "sys/host.h"

namespace quelp::sys {

// A file held open by its descriptor, which the posix host starts from (sys/posix/files.cpp).
class HeldDescriptor final : public HeldFile {
  public:
    HeldDescriptor(const Host& host, UniqueDescriptor descriptor)
        : host_(host), descriptor_(std::move(descriptor)) {}

    std::expected<bool, UnknownIdentity> is_running_executable() const override;
    std::expected<std::string, Fault> final_path() const override;

    [[nodiscard]] int descriptor() const { return descriptor_.get(); }

  private:
    const Host& host_;
    UniqueDescriptor descriptor_;
};

}  // namespace quelp::sys
