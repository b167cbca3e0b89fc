#include <string>
#include <utility>

#include "commands/handlers.h"
#include "commands/messages.h"
#include "sys/path.h"
#include "sys/status_line.h"

// WSL places a new distro in the folder of the executable that registers it. So the
// registration is made only from an executable inside the destination folder: from anywhere
// else, the program puts a hard link to itself there, runs that copy with its own arguments and
// waits for it. The copy runs this same handler from the start and finds itself in place.
namespace quelp::commands {
namespace {

constexpr std::string_view verb_phrase = "register";

// The canonical form of the folder that holds the running executable. Canonicalised because
// the system may report the executable in another form than the one it was started by (Wine
// reports Z:\... for a copy started as \\?\Z:\...), and a plain path never equals the
// extended-length form of the destination.
std::expected<std::string, sys::Fault> canonical_executable_folder(const sys::Host& host,
                                                                   const std::string& executable) {
    const auto folder = sys::parent_folder(executable);
    if (!folder) {
        return std::unexpected(sys::Fault{"the executable's path names no folder", 0});
    }
    return host.canonical_path(std::string(*folder));
}

// WSL can take minutes to unpack a large archive: meanwhile a console shows how long it has
// taken, and the line is gone again before anything else is written.
[[nodiscard]] std::expected<void, Error> register_showing_time(const wsl::Wslapi& wslapi,
                                                               const std::string& name,
                                                               const std::string& source) {
    const sys::StatusLine status("Registering " + name + "...");
    return wslapi.register_distro(name, source);
}

Outcome hand_off(const sys::Host& host, const RegisterRequest& request,
                 const std::string& executable, const std::string& destination) {
    const std::string link = sys::join_path(destination, sys::last_component(executable));
    if (host.exists(link)) {
        return refusal("\"" + link + "\" already exists. Please remove it first\n");
    }
    if (auto linked = host.create_hard_link(executable, link); !linked) {
        return refusal("I cannot create a hard link to \"" + destination +
                       "\"\nError: " + linked.error().text + "\n");
    }
    const auto status = host.run_program(link, request.own_arguments);
    if (!status) {
        return internal_fault(status.error());
    }
    return silent(static_cast<int>(*status));
}

// The checks that come before any path is resolved; the folder tree is made here.
std::expected<void, Outcome> check_paths(const sys::Host& host, const RegisterRequest& request) {
    if (!host.is_regular_file(request.source)) {
        return std::unexpected(refusal("\"" + request.source + "\" does not exist\n"));
    }
    if (!host.exists(request.destination)) {
        if (auto created = host.create_folder_tree(request.destination); !created) {
            return std::unexpected(refusal("Error: I cannot create \"" + request.destination +
                                           "\"\nError: " + created.error().text + "\n"));
        }
    }
    if (!host.is_folder(request.destination)) {
        return std::unexpected(refusal("\"" + request.destination + "\" is not a folder\n"));
    }
    return {};
}

// Where the registration is to be made, and from where.
struct ResolvedPaths {
    std::string source;
    std::string destination;
    std::string executable;
    std::string executable_folder;
};

std::expected<ResolvedPaths, sys::Fault> resolve_paths(const sys::Host& host,
                                                       const RegisterRequest& request) {
    auto source = host.canonical_path(request.source);
    if (!source) {
        return std::unexpected(std::move(source.error()));
    }
    auto destination = host.canonical_path(request.destination);
    if (!destination) {
        return std::unexpected(std::move(destination.error()));
    }
    auto executable = host.executable_path();
    if (!executable) {
        return std::unexpected(std::move(executable.error()));
    }
    auto executable_folder = canonical_executable_folder(host, *executable);
    if (!executable_folder) {
        return std::unexpected(std::move(executable_folder.error()));
    }
    return ResolvedPaths{std::move(*source), std::move(*destination), std::move(*executable),
                         std::move(*executable_folder)};
}

}  // namespace

Outcome run_register(const wsl::Wslapi& wslapi, const sys::Host& host,
                     const RegisterRequest& request) {
    const auto registered = wslapi.is_distribution_registered(request.name);
    if (!registered) {
        return failed_operation(verb_phrase, request.name, registered.error());
    }
    if (*registered) {
        return refusal("\"" + request.name + "\" is an already registered WSL distro name\n");
    }
    if (auto checked = check_paths(host, request); !checked) {
        return checked.error();
    }
    const auto paths = resolve_paths(host, request);
    if (!paths) {
        return internal_fault(paths.error());
    }
    if (!sys::same_path(paths->executable_folder, paths->destination)) {
        return hand_off(host, request, paths->executable, paths->destination);
    }
    if (auto done = register_showing_time(wslapi, request.name, paths->source); !done) {
        return failed_operation(verb_phrase, request.name, done.error());
    }
    return silent();
}

}  // namespace quelp::commands
