#pragma once

#include <cstdint>
#include <expected>
#include <string_view>

namespace quelp::sys {

using Function = void (*)();
using LibraryHandle = void*;

// A loader operation that failed: the system's error code, 0 when it recorded none.
struct LoaderFailure {
    std::uint32_t code;
};

// Loads libraries at run time, finds functions in them and releases them. The system's loader
// is one implementation; tests put a fake in its place.
class Loader {
  public:
    // Loads the system library `name` (a bare name such as "ole32", without folder or
    // extension) from the system folder only, never from the executable's folder.
    [[nodiscard]] virtual std::expected<LibraryHandle, LoaderFailure> load(
        std::string_view name) const = 0;
    [[nodiscard]] virtual std::expected<Function, LoaderFailure> find(LibraryHandle library,
                                                                      const char* name) const = 0;
    [[nodiscard]] virtual std::expected<void, LoaderFailure> release(
        LibraryHandle library) const = 0;

  protected:
    ~Loader() = default;
};

const Loader& system_loader();

// From here on, a library that is loaded by its bare name, by the program or by a system library
// on its behalf, is looked for in the system folder only: never in the executable's folder,
// such as a downloads folder or the folder that register runs its copy from, where a library
// with a system library's name may lie. The first thing the program does.
void search_system_folder_only();

// The one owner of a loaded library: releases it once, when destroyed. A release that fails is
// an internal fault.
class Library {
  public:
    [[nodiscard]] static std::expected<Library, LoaderFailure> load(const Loader& loader,
                                                                    std::string_view name);

    Library(Library&& other) noexcept;
    Library& operator=(Library&&) = delete;
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    ~Library();

    [[nodiscard]] std::expected<Function, LoaderFailure> find(const char* name) const;

    // The function `name` as a pointer of type F. The platform hands functions out untyped;
    // F must be the function's true type.
    template <typename F>
    [[nodiscard]] std::expected<F, LoaderFailure> find_as(const char* name) const {
        auto function = find(name);
        if (!function) {
            return std::unexpected(function.error());
        }
        return reinterpret_cast<F>(*function);
    }

  private:
    Library(const Loader& loader, LibraryHandle handle) : loader_(&loader), handle_(handle) {}

    const Loader* loader_;
    LibraryHandle handle_;
};

}  // namespace quelp::sys
