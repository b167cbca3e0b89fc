#include "wsl/wslapi.h"

#include <string>
#include <utility>
#include <vector>

#include "sys/error_text.h"
#include "sys/fault.h"
#include "sys/text.h"
#include "wsl/hresult.h"
#include "wsl/wsl_functions.h"

namespace quelp::wsl {
namespace {

// WSL also reports its VM-mode bit (8) for every WSL 2 distro. It follows the distro whatever is
// written back, so the record keeps only the bits that a caller can change.
constexpr std::uint32_t changeable_flags = 1 | 2 | 4;

std::unexpected<Error> operation_error(std::string_view operation, std::uint32_t code) {
    return std::unexpected(
        Error{"Wslapi::" + std::string(operation) + " " + sys::system_error_text(code)});
}

std::expected<sys::Library, Error> load_library(const sys::Loader& loader, std::string_view name) {
    auto library = sys::Library::load(loader, name);
    if (library) {
        return std::move(*library);
    }
    if (library.error().code == 0) {
        sys::fail(sys::Fault{"LoadLibraryW(" + std::string(name) + ")", 0});
    }
    return operation_error("new", library.error().code);
}

// The WSL function `function` of wslapi; the error names the operation that needed it.
template <typename F>
std::expected<F, Error> find_wsl_function(const sys::Library& wslapi, const char* function,
                                          std::string_view operation) {
    auto found = wslapi.find_as<F>(function);
    if (found) {
        return *found;
    }
    if (found.error().code == 0) {
        sys::fail(sys::Fault{"GetProcAddress(" + std::string(function) + ")", 0});
    }
    return operation_error(operation, found.error().code);
}

// Gives memory that WSL handed out back to the system, finding CoTaskMemFree anew each time.
void release(const sys::Library& ole32, void* address) {
    auto co_task_mem_free = ole32.find_as<functions::CoTaskMemFree>("CoTaskMemFree");
    if (!co_task_mem_free) {
        sys::fail(sys::Fault{"GetProcAddress(CoTaskMemFree)", co_task_mem_free.error().code});
    }
    (*co_task_mem_free)(address);
}

std::expected<void, Error> succeeded(std::int32_t hresult) {
    if (hresult == 0) {
        return {};
    }
    return std::unexpected(Error{"HRESULT == " + format_hresult(hresult)});
}

// Each string read as UTF-8 up to its 0 byte, invalid sequences as U+FFFD.
std::vector<std::string> read_environment(const std::vector<char*>& strings) {
    std::vector<std::string> values;
    values.reserve(strings.size());
    for (const char* string : strings) {
        values.push_back(sys::utf8_lossy(string));
    }
    return values;
}

}  // namespace

std::expected<Wslapi, Error> Wslapi::create(const sys::Loader& loader) {
    auto ole32 = load_library(loader, "ole32");
    if (!ole32) {
        return std::unexpected(std::move(ole32.error()));
    }
    auto wslapi = load_library(loader, "wslapi");
    if (!wslapi) {
        return std::unexpected(std::move(wslapi.error()));
    }
    return Wslapi(std::move(*wslapi), std::move(*ole32));
}

std::expected<void, Error> Wslapi::register_distro(std::string_view name,
                                                   std::string_view archive_path) const {
    const std::u16string name16 = sys::to_utf16(name);
    const std::u16string archive_path16 = sys::to_utf16(archive_path);
    const auto wsl_register = find_wsl_function<functions::WslRegisterDistribution>(
        wslapi_, "WslRegisterDistribution", "register_distro");
    if (!wsl_register) {
        return std::unexpected(wsl_register.error());
    }
    return succeeded((*wsl_register)(name16.c_str(), archive_path16.c_str()));
}

std::expected<void, Error> Wslapi::unregister_distro(std::string_view name) const {
    const std::u16string name16 = sys::to_utf16(name);
    const auto wsl_unregister = find_wsl_function<functions::WslUnregisterDistribution>(
        wslapi_, "WslUnregisterDistribution", "unregister_distro");
    if (!wsl_unregister) {
        return std::unexpected(wsl_unregister.error());
    }
    return succeeded((*wsl_unregister)(name16.c_str()));
}

std::expected<DistroConfiguration, Error> Wslapi::get_distro_configuration(
    std::string_view name) const {
    const std::u16string name16 = sys::to_utf16(name);
    DistroConfiguration configuration;
    configuration.name = name;
    char** environment = nullptr;
    std::uint32_t count = 0;
    const auto wsl_get = find_wsl_function<functions::WslGetDistributionConfiguration>(
        wslapi_, "WslGetDistributionConfiguration", "get_distro_configuration");
    if (!wsl_get) {
        return std::unexpected(wsl_get.error());
    }
    if (auto got =
            succeeded((*wsl_get)(name16.c_str(), &configuration.version, &configuration.default_uid,
                                 &configuration.flags, &environment, &count));
        !got) {
        return std::unexpected(got.error());
    }
    const std::vector<char*> strings(environment, environment + count);
    configuration.default_environment_values = read_environment(strings);
    for (char* string : strings) {
        release(ole32_, string);
    }
    release(ole32_, static_cast<void*>(environment));
    configuration.flags &= changeable_flags;
    return configuration;
}

std::expected<void, Error> Wslapi::configure_distro(
    const DistroConfiguration& configuration) const {
    const std::u16string name16 = sys::to_utf16(configuration.name);
    const auto wsl_configure = find_wsl_function<functions::WslConfigureDistribution>(
        wslapi_, "WslConfigureDistribution", "configure_distro");
    if (!wsl_configure) {
        return std::unexpected(wsl_configure.error());
    }
    return succeeded(
        (*wsl_configure)(name16.c_str(), configuration.default_uid, configuration.flags));
}

std::expected<std::uint32_t, Error> Wslapi::launch(std::string_view name, std::string_view command,
                                                   bool use_cwd) const {
    const std::u16string name16 = sys::to_utf16(name);
    const std::u16string command16 = sys::to_utf16(command);
    std::uint32_t exit_code = 0;
    const auto wsl_launch = find_wsl_function<functions::WslLaunchInteractive>(
        wslapi_, "WslLaunchInteractive", "launch");
    if (!wsl_launch) {
        return std::unexpected(wsl_launch.error());
    }
    if (auto launched = succeeded(
            (*wsl_launch)(name16.c_str(), command16.c_str(), use_cwd ? 1 : 0, &exit_code));
        !launched) {
        return std::unexpected(launched.error());
    }
    return exit_code;
}

std::expected<bool, Error> Wslapi::is_distribution_registered(std::string_view name) const {
    const std::u16string name16 = sys::to_utf16(name);
    const auto wsl_is_registered = find_wsl_function<functions::WslIsDistributionRegistered>(
        wslapi_, "WslIsDistributionRegistered", "is_distribution_registered");
    if (!wsl_is_registered) {
        return std::unexpected(wsl_is_registered.error());
    }
    return (*wsl_is_registered)(name16.c_str()) != 0;
}

}  // namespace quelp::wsl
