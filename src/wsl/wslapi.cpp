#include "wsl/wslapi.h"

#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/text.h"
#include "sys/error_text.h"
#include "sys/fault.h"
#include "wsl/co_task_mem_strings.h"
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
    // The messages name the operation that failed as Wslapi::{operation}, and promise
    // "Wslapi::new" for the binding's creation, as the README does. No function of the code has
    // that name: `new` is a keyword of C++, so the operation is Wslapi::create.
    return operation_error("new", library.error().code);
}

// Finds the WSL function of the row `Function` in wslapi and calls it with `arguments`, giving
// what it returns. When it cannot be found, the error names the row's operation, the binding's
// operation that needed it, and nothing is called.
template <typename Function, typename... Arguments>
std::expected<std::invoke_result_t<typename Function::Type, Arguments...>, Error> call(
    const sys::Library& wslapi, Arguments... arguments) {
    const auto found = find<Function>(wslapi);
    if (!found) {
        return operation_error(Function::operation, found.error().code);
    }
    return (*found)(arguments...);
}

// The outcome of a call of a WSL function that returns an HRESULT: success for 0.
std::expected<void, Error> succeeded(const std::expected<std::int32_t, Error>& hresult) {
    if (!hresult) {
        return std::unexpected(hresult.error());
    }
    if (*hresult != 0) {
        return std::unexpected(Error{"HRESULT == " + format_hresult(*hresult)});
    }
    return {};
}

// Each string read as UTF-8 up to its 0 byte, invalid sequences as U+FFFD.
std::vector<std::string> read_environment(std::span<char* const> strings) {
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
    return succeeded(
        call<functions::WslRegisterDistribution>(wslapi_, name16.c_str(), archive_path16.c_str()));
}

std::expected<void, Error> Wslapi::unregister_distro(std::string_view name) const {
    const std::u16string name16 = sys::to_utf16(name);
    return succeeded(call<functions::WslUnregisterDistribution>(wslapi_, name16.c_str()));
}

std::expected<DistroConfiguration, Error> Wslapi::get_distro_configuration(
    std::string_view name) const {
    const std::u16string name16 = sys::to_utf16(name);
    DistroConfiguration configuration;
    configuration.name = name;
    char** environment = nullptr;
    std::uint32_t count = 0;
    if (auto got = succeeded(call<functions::WslGetDistributionConfiguration>(
            wslapi_, name16.c_str(), &configuration.version, &configuration.default_uid,
            &configuration.flags, &environment, &count));
        !got) {
        return std::unexpected(std::move(got.error()));
    }
    const CoTaskMemStrings strings(ole32_, environment, count);
    configuration.default_environment_values = read_environment(strings.strings());
    configuration.flags &= changeable_flags;
    return configuration;
}

std::expected<void, Error> Wslapi::configure_distro(
    const DistroConfiguration& configuration) const {
    const std::u16string name16 = sys::to_utf16(configuration.name);
    return succeeded(call<functions::WslConfigureDistribution>(
        wslapi_, name16.c_str(), configuration.default_uid, configuration.flags));
}

std::expected<std::uint32_t, Error> Wslapi::launch(std::string_view name, std::string_view command,
                                                   bool use_cwd) const {
    const std::u16string name16 = sys::to_utf16(name);
    const std::u16string command16 = sys::to_utf16(command);
    std::uint32_t exit_code = 0;
    if (auto launched = succeeded(call<functions::WslLaunchInteractive>(
            wslapi_, name16.c_str(), command16.c_str(), use_cwd ? 1 : 0, &exit_code));
        !launched) {
        return std::unexpected(std::move(launched.error()));
    }
    return exit_code;
}

std::expected<bool, Error> Wslapi::is_distribution_registered(std::string_view name) const {
    const std::u16string name16 = sys::to_utf16(name);
    const auto registered = call<functions::WslIsDistributionRegistered>(wslapi_, name16.c_str());
    if (!registered) {
        return std::unexpected(registered.error());
    }
    return *registered != 0;
}

}  // namespace quelp::wsl
