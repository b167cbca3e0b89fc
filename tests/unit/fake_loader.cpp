#include "fake_loader.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>

#include "base/text.h"
#include "wsl/wsl_functions.h"

namespace quelp::testing {
namespace {

// A null argument is stored as an empty text, so the recorded WslCall cannot tell the two apart;
// the log line made by show_text can.
std::u16string read_text(const char16_t* text) {
    return text == nullptr ? std::u16string() : std::u16string(text);
}

std::string show_text(const char16_t* text) {
    return text == nullptr ? "nullptr" : "\"" + sys::from_utf16_lossy(text) + "\"";
}

// A function without a scripted result succeeds with 0.
std::int32_t scripted_hresult(std::string_view function) {
    const auto& hresults = fake_wsl().hresults;
    const auto found = hresults.find(function);
    return found == hresults.end() ? 0 : found->second;
}

void record(WslCall call, const std::string& arguments) {
    // The line is built before the move below, which leaves the contents of `call` unspecified.
    fake_wsl().log.push_back(call.function + "(" + arguments + ")");
    fake_wsl().wsl_calls.push_back(std::move(call));
}

std::uint64_t address_value(const void* address) {
    return reinterpret_cast<std::uintptr_t>(address);
}

// The returned address stays valid as more strings are added: when the outer vector grows it moves
// the inner ones, which keep their buffers.
char* hand_out_string(std::string_view bytes, std::size_t index) {
    FakeWsl& fake = fake_wsl();
    auto& storage = fake.strings_handed_out.emplace_back(bytes.begin(), bytes.end());
    // Added before data() is read, because it may reallocate the buffer.
    storage.push_back('\0');
    fake.allocations.push_back({"environment[" + std::to_string(index) + "]", storage.data()});
    return storage.data();
}

char** hand_out_environment() {
    FakeWsl& fake = fake_wsl();
    // An empty environment has two possible answers: null, or a real array that stays in
    // unreleased() until it is freed.
    if (fake.environment.empty() && fake.null_environment_array) {
        return nullptr;
    }
    // One slot more than needed, so that even an empty array has an address of its own.
    std::vector<char*> array(fake.environment.size() + 1, nullptr);
    // Strings enter `allocations` before the array does, so unreleased() lists environment[0],
    // environment[1] and so on, then environment.
    for (std::size_t i = 0; i < fake.environment.size(); ++i) {
        array[i] = hand_out_string(fake.environment[i], i);
    }
    // Moving the vector keeps its buffer, and the pointer handed out stays good until the fake is
    // reset.
    auto& storage = fake.arrays_handed_out.emplace_back(std::move(array));
    fake.allocations.push_back({"environment", static_cast<void*>(storage.data())});
    return storage.data();
}

std::int32_t fake_is_distribution_registered(const char16_t* name) {
    record({"WslIsDistributionRegistered", {read_text(name)}, {}}, show_text(name));
    // This is a BOOL and not an HRESULT, so `hresults` has no say in it.
    return fake_wsl().registered;
}

std::int32_t fake_register_distribution(const char16_t* name, const char16_t* archive_path) {
    record({"WslRegisterDistribution", {read_text(name), read_text(archive_path)}, {}},
           show_text(name) + ", " + show_text(archive_path));
    return scripted_hresult("WslRegisterDistribution");
}

std::int32_t fake_unregister_distribution(const char16_t* name) {
    record({"WslUnregisterDistribution", {read_text(name)}, {}}, show_text(name));
    return scripted_hresult("WslUnregisterDistribution");
}

std::int32_t fake_get_distribution_configuration(const char16_t* name, std::uint32_t* version,
                                                 std::uint32_t* default_uid, std::uint32_t* flags,
                                                 char*** environment, std::uint32_t* count) {
    // Reads all five out values before anything is written, so the caller must have initialised
    // them.
    record({"WslGetDistributionConfiguration",
            {read_text(name)},
            {*version, *default_uid, *flags, address_value(static_cast<const void*>(*environment)),
             *count}},
           show_text(name));
    const std::int32_t hresult = scripted_hresult("WslGetDistributionConfiguration");
    // On a scripted failure the out values keep what the caller put there, and nothing is
    // allocated.
    if (hresult == 0) {
        const FakeWsl& fake = fake_wsl();
        *version = fake.version;
        *default_uid = fake.default_uid;
        *flags = fake.flags;
        *count = static_cast<std::uint32_t>(fake.environment.size());
        *environment = hand_out_environment();
    }
    return hresult;
}

std::int32_t fake_configure_distribution(const char16_t* name, std::uint32_t default_uid,
                                         std::uint32_t flags) {
    // The WslCall holds only the name; the user id and the flags appear just in the log line.
    record({"WslConfigureDistribution", {read_text(name)}, {}},
           show_text(name) + ", " + std::to_string(default_uid) + ", " + std::to_string(flags));
    return scripted_hresult("WslConfigureDistribution");
}

std::int32_t fake_launch_interactive(const char16_t* name, const char16_t* command,
                                     std::int32_t use_cwd, std::uint32_t* exit_code) {
    // The exit code is read as it arrived, and replaced only if the launch succeeds.
    record({"WslLaunchInteractive", {read_text(name), read_text(command)}, {*exit_code}},
           show_text(name) + ", " + show_text(command) + ", " + std::to_string(use_cwd));
    const std::int32_t hresult = scripted_hresult("WslLaunchInteractive");
    if (hresult == 0) {
        *exit_code = fake_wsl().exit_code;
    }
    return hresult;
}

// Marks the allocation released and overwrites a string's bytes, so that reading it afterwards
// shows.
void fake_co_task_mem_free(void* address) {
    FakeWsl& fake = fake_wsl();
    // Freeing null is allowed and does nothing, so it gets a line of its own and no lookup.
    if (address == nullptr) {
        fake.log.push_back("CoTaskMemFree(nullptr)");
        return;
    }
    // Only the start of a block matches; an address inside one is logged as unknown.
    const auto allocation = std::ranges::find(fake.allocations, address, &Allocation::address);
    if (allocation == fake.allocations.end()) {
        fake.log.push_back("CoTaskMemFree(unknown address)");
        return;
    }
    // `released` is read before it is set, so a second free of the first string logs
    // "CoTaskMemFree(environment[0]) again".
    fake.log.push_back("CoTaskMemFree(" + allocation->label +
                       (allocation->released ? ") again" : ")"));
    allocation->released = true;
    for (auto& string : fake.strings_handed_out) {
        if (string.data() == address) {
            // Stops short of the 0 byte: TERM=x then reads as ###### and still ends. The array's
            // address matches no string, so its pointers stay as they were.
            std::fill(string.begin(), string.end() - 1, '#');
        }
    }
}

struct FakeFunction {
    std::string_view library;
    std::string_view name;
    // Held under one common pointer type; it must be cast back to its own type before it is
    // called.
    sys::Function function;
};

// The fake of the row `Function`: found in `library` under the row's export name, of the row's
// type.
template <typename Function>
FakeFunction fake(std::string_view library, typename Function::Type function) {
    // The template argument cannot be deduced from Function::Type, so each row names it, and a
    // fake with the wrong signature does not compile.
    return {library, Function::export_name, reinterpret_cast<sys::Function>(function)};
}

const std::array<FakeFunction, 7>& fake_functions() {
    static const std::array<FakeFunction, 7> functions = {{
        fake<wsl::functions::CoTaskMemFree>("ole32", fake_co_task_mem_free),
        fake<wsl::functions::WslIsDistributionRegistered>("wslapi",
                                                          fake_is_distribution_registered),
        fake<wsl::functions::WslRegisterDistribution>("wslapi", fake_register_distribution),
        fake<wsl::functions::WslUnregisterDistribution>("wslapi", fake_unregister_distribution),
        fake<wsl::functions::WslGetDistributionConfiguration>("wslapi",
                                                              fake_get_distribution_configuration),
        fake<wsl::functions::WslConfigureDistribution>("wslapi", fake_configure_distribution),
        fake<wsl::functions::WslLaunchInteractive>("wslapi", fake_launch_interactive),
    }};
    return functions;
}

// A library's handle is the address of its entry here.
struct FakeLibrary {
    std::string_view name;
};
std::array<FakeLibrary, 2> fake_libraries = {{{"ole32"}, {"wslapi"}}};

std::string_view library_name(sys::LibraryHandle handle) {
    // Nothing is checked here: the handle must be one that load returned.
    return static_cast<const FakeLibrary*>(handle)->name;
}

// Returns an optional so that a scripted code of 0 still counts as a failure.
std::optional<std::uint32_t> scripted_failure(
    const std::map<std::string, std::uint32_t, std::less<>>& failures, std::string_view name) {
    const auto found = failures.find(name);
    if (found == failures.end()) {
        return std::nullopt;
    }
    return found->second;
}

class FakeLoader final : public sys::Loader {
  public:
    std::expected<sys::LibraryHandle, sys::LoaderFailure> load(
        std::string_view name) const override {
        // Logged before the outcome is known, so failed attempts show too.
        fake_wsl().log.push_back("load " + std::string(name));
        // Comes before the lookup, so that a library the fake does have can be made missing with a
        // chosen code.
        if (const auto code = scripted_failure(fake_wsl().missing_libraries, name)) {
            return std::unexpected(sys::LoaderFailure{*code});
        }
        const auto known = std::ranges::find(fake_libraries, name, &FakeLibrary::name);
        if (known == fake_libraries.end()) {
            return std::unexpected(sys::LoaderFailure{module_not_found});
        }
        return &*known;
    }

    std::expected<sys::Function, sys::LoaderFailure> find(sys::LibraryHandle library,
                                                          const char* name) const override {
        const std::string_view library_text = library_name(library);
        fake_wsl().log.push_back("find " + std::string(library_text) + " " + name);
        // Goes by the function's name alone, whichever library is asked.
        if (const auto code = scripted_failure(fake_wsl().missing_functions, name)) {
            return std::unexpected(sys::LoaderFailure{*code});
        }
        for (const FakeFunction& function : fake_functions()) {
            // Both must match: WslLaunchInteractive asked of ole32 ends in procedure_not_found.
            if (function.library == library_text && function.name == name) {
                return function.function;
            }
        }
        return std::unexpected(sys::LoaderFailure{procedure_not_found});
    }

    std::expected<void, sys::LoaderFailure> release(sys::LibraryHandle library) const override {
        // Only the log changes; the handle still points to its entry.
        fake_wsl().log.push_back("release " + std::string(library_name(library)));
        return {};
    }
};

// Goes by how a line starts: "find wslapi WslLaunchInteractive" names a WSL function but is a
// loader event, and is left out.
bool is_call(std::string_view line) {
    return line.starts_with("Wsl") || line.starts_with("CoTaskMemFree(");
}

}  // namespace

std::vector<std::string> FakeWsl::calls() const {
    std::vector<std::string> lines;
    std::ranges::copy_if(log, std::back_inserter(lines), is_call);
    return lines;
}

std::vector<std::string> FakeWsl::unreleased() const {
    std::vector<std::string> labels;
    for (const Allocation& allocation : allocations) {
        if (!allocation.released) {
            labels.push_back(allocation.label);
        }
    }
    return labels;
}

FakeWsl& fake_wsl() {
    // Created on first use and never replaced: a reset assigns to this same object, so references
    // to it stay valid.
    static FakeWsl fake;
    return fake;
}

const sys::Loader& fake_loader() {
    static const FakeLoader loader;
    return loader;
}

}  // namespace quelp::testing
