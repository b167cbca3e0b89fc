#pragma once

#include <cstdint>
#include <expected>
#include <string_view>
#include <utility>

#include "error.h"
#include "sys/library.h"
#include "wsl/distro_configuration.h"

namespace quelp::wsl {

// The program's one way to the WSL API: holds ole32 and wslapi loaded for its whole life and
// looks each WSL function up anew whenever an operation needs it, so that a wslapi lacking some
// function still serves the operations that do not need it. Operations write nothing to the
// console; every failure is an error value whose text does not name the distro.
class Wslapi {
  public:
    // Loads ole32, then wslapi; ole32 is released again when wslapi cannot be loaded.
    [[nodiscard]] static std::expected<Wslapi, Error> create(const sys::Loader& loader);

    [[nodiscard]] std::expected<void, Error> register_distro(std::string_view name,
                                                             std::string_view archive_path) const;
    [[nodiscard]] std::expected<void, Error> unregister_distro(std::string_view name) const;
    [[nodiscard]] std::expected<DistroConfiguration, Error> get_distro_configuration(
        std::string_view name) const;
    // Passes only `name`, `default_uid` and `flags` of the record, unchanged.
    [[nodiscard]] std::expected<void, Error> configure_distro(
        const DistroConfiguration& configuration) const;
    // An empty command starts the distro's default shell. Gives the launched process's exit code.
    [[nodiscard]] std::expected<std::uint32_t, Error> launch(std::string_view name,
                                                             std::string_view command,
                                                             bool use_cwd) const;
    [[nodiscard]] std::expected<bool, Error> is_distribution_registered(
        std::string_view name) const;

    Wslapi(Wslapi&&) noexcept = default;
    Wslapi& operator=(Wslapi&&) = delete;
    Wslapi(const Wslapi&) = delete;
    Wslapi& operator=(const Wslapi&) = delete;
    ~Wslapi() = default;

  private:
    Wslapi(sys::Library wslapi, sys::Library ole32)
        : wslapi_(std::move(wslapi)), ole32_(std::move(ole32)) {}

    // Members are destroyed in reverse order of declaration: ole32 is declared last so that it
    // is released first, and wslapi after it.
    sys::Library wslapi_;
    sys::Library ole32_;
};

}  // namespace quelp::wsl
