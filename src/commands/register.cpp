#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "commands/handlers.h"
#include "commands/outcomes.h"
#include "sys/error_text.h"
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

// Why the copy in `destination` cannot be started, as the system would refuse it.
std::string start_refusal_text(const sys::StartRefusal& refusal, const std::string& destination) {
    struct Text {
        const std::string& destination;
        std::string operator()(const sys::CommandLineTooLong& line) const {
            return "the command line for the copy in \"" + destination + "\" would be " +
                   std::to_string(line.length) + " characters long; Windows allows " +
                   std::to_string(line.longest);
        }
        std::string operator()(const sys::WorkingFolderTooLong& folder) const {
            return "the working folder for the copy in \"" + destination + "\" is " +
                   std::to_string(folder.length) +
                   " characters long and has no short form that fits; Windows allows " +
                   std::to_string(folder.longest);
        }
        std::string operator()(const sys::ProgramPathTooLong& path) const {
            return "the copy in \"" + destination + "\" would start from a path of " +
                   std::to_string(path.length) +
                   " characters; Windows starts no program from a path longer than " +
                   std::to_string(path.longest);
        }
    };
    return std::visit(Text{destination}, refusal);
}

// How the copy at `link` is started, judged before anything is made for it; the refusal when
// the system would not start it.
std::expected<sys::ProgramStart, Outcome> start_of_copy(const sys::Host& host,
                                                        const RegisterRequest& request,
                                                        const std::string& link) {
    auto start = host.start_of(link, request.arguments_for_copy);
    if (!start) {
        return std::unexpected(
            Outcome::failure(error_line(start_refusal_text(start.error(), request.destination))));
    }
    return std::move(*start);
}

// The link to the executable in `folder`: it bears the name the executable was started by.
std::string link_in(std::string_view folder, std::string_view executable) {
    return sys::join_path(folder, sys::last_component(executable));
}

// Why the held file cannot be told apart from another.
std::string unknown_identity_text(const sys::UnknownIdentity& unknown) {
    return unknown.code ? sys::system_error_text(*unknown.code)
                        : "its file system gives it no ID that tells it apart from other files";
}

// The refusal to run the held file unless it is the link just made at `link`: the running
// executable, and found at that path. A folder on the way that was swapped for a junction or a
// symbolic link before the hold shows as a final path elsewhere, even where the junction leads
// to this very program: the copy is started by its path, looked up again, and the junction could
// be pointed elsewhere by then. Where the volume cannot name itself, the final path is the link
// path as given, and the identity alone decides. Paths compare as names stored by the file
// system, case included: a case-sensitive folder may hold a namesake in other letters.
std::optional<Outcome> refusal_of_held_link(const sys::HeldFile& held, const std::string& link) {
    const auto is_running = held.is_running_executable();
    if (!is_running) {
        return Outcome::failure("I cannot tell whether \"" + link + "\" is this program: " +
                                unknown_identity_text(is_running.error()) + "\n");
    }
    if (*is_running) {
        const auto found = held.final_path();
        if (!found) {
            return internal_fault(found.error());
        }
        if (sys::same_path(*found, link)) {
            return std::nullopt;
        }
    }
    return Outcome::failure("\"" + link +
                            "\" is not this program: another file took the place of the link " +
                            "just made there, so it was not run\n");
}

// The copy that a hand-off starts: in the destination as it will be once made, and how; the start's
// path is the link to be made there.
struct Copy {
    std::string destination;
    sys::ProgramStart start;
};

// The link is made in the held destination, then opened and held until the copy has ended:
// while it is held, Windows lets nobody move another file into its place or rename a folder
// above it, so the file that runs is the one checked here.
Outcome hand_off(const sys::Host& host, const std::string& executable,
                 const sys::HeldFolder& folder, const Copy& copy) {
    const std::string& link = copy.start.path();
    const std::string link_in_folder = folder.path_of(sys::last_component(link));
    if (host.exists(link_in_folder)) {
        return Outcome::failure("\"" + link + "\" already exists. Please remove it first\n");
    }
    // The link is made to the file itself: the program may have been started through a
    // symbolic link (a command alias of a package manager is one), and a hard link of that
    // would be another symbolic link, which breaks when its target moves.
    const auto real_executable = host.canonical_path(executable);
    if (!real_executable) {
        return internal_fault(real_executable.error());
    }
    if (auto linked = host.create_hard_link(*real_executable, link_in_folder); !linked) {
        return Outcome::failure("I cannot create a hard link to \"" + copy.destination + "\"\n" +
                                error_line(linked.error().text));
    }
    const auto held = host.hold_file(link_in_folder);
    if (!held) {
        return internal_fault(held.error());
    }
    if (auto refusal = refusal_of_held_link(**held, link)) {
        return std::move(*refusal);
    }
    const auto status = host.run_program(**held, copy.start);
    if (!status) {
        return internal_fault(status.error());
    }
    return Outcome::silent(static_cast<int>(*status));
}

// The canonical form that `path` will have once its missing folders are made: that of the
// nearest folder above it that exists, with the missing names after it as the system resolves
// them. None when nothing above it exists: the folder tree cannot be made then, and says so
// itself.
std::expected<std::optional<std::string>, sys::Fault> canonical_once_made(const sys::Host& host,
                                                                          std::string_view path) {
    std::string_view existing = path;
    while (!existing.empty() && !host.exists(std::string(existing))) {
        const auto parent = sys::parent_folder(existing);
        if (!parent) {
            return std::nullopt;
        }
        existing = *parent;
    }
    auto canonical = host.canonical_path(existing.empty() ? "." : std::string(existing));
    if (!canonical) {
        return std::unexpected(std::move(canonical.error()));
    }
    return sys::path_once_made(*canonical, path, existing.size());
}

// The destination, made when it is missing.
std::expected<void, Outcome> make_destination(const sys::Host& host,
                                              const RegisterRequest& request) {
    if (!host.exists(request.destination)) {
        if (auto created = host.create_folder_tree(request.destination); !created) {
            return std::unexpected(
                Outcome::failure(error_line("I cannot create \"" + request.destination + "\"") +
                                 error_line(created.error().text)));
        }
    }
    if (!host.is_folder(request.destination)) {
        return std::unexpected(
            Outcome::failure("\"" + request.destination + "\" is not a folder\n"));
    }
    return {};
}

// The destination held, once it is shown to be the folder that register expected: another
// process may have put a junction or a link, or another folder, in its place after register
// first looked, whether register made it or found it.
std::expected<std::unique_ptr<sys::HeldFolder>, Outcome> hold_destination(
    const sys::Host& host, const RegisterRequest& request,
    const std::optional<std::string>& expected) {
    auto held = host.hold_folder(request.destination);
    if (!held) {
        return std::unexpected(internal_fault(held.error()));
    }
    const auto found = (*held)->final_path();
    if (!found) {
        return std::unexpected(internal_fault(found.error()));
    }
    if (!expected || !sys::same_path(*found, *expected)) {
        return std::unexpected(Outcome::failure("\"" + request.destination +
                                                "\" changed while I was using it: it now leads "
                                                "to \"" +
                                                *found + "\", so nothing was registered\n"));
    }
    return std::move(*held);
}

// The running executable, and the canonical form of the folder that holds it.
struct Executable {
    std::string path;
    std::string folder;
};

std::expected<Executable, sys::Fault> find_executable(const sys::Host& host) {
    auto path = host.executable_path();
    if (!path) {
        return std::unexpected(std::move(path.error()));
    }
    auto folder = canonical_executable_folder(host, *path);
    if (!folder) {
        return std::unexpected(std::move(folder.error()));
    }
    return Executable{std::move(*path), std::move(*folder)};
}

// Where the destination will be once made (none when nothing above it exists), and the copy
// when the registration is handed off.
struct Plan {
    std::optional<std::string> destination;
    std::optional<Copy> copy;
};

// The plan, made before anything is: the copy's start is judged once, here, so that a hand-off
// that would be refused is refused before any folder is made for it.
std::expected<Plan, Outcome> plan_of(const sys::Host& host, const RegisterRequest& request,
                                     const Executable& executable) {
    auto destination = canonical_once_made(host, request.destination);
    if (!destination) {
        return std::unexpected(internal_fault(destination.error()));
    }
    Plan plan{.destination = std::move(*destination), .copy = std::nullopt};
    if (plan.destination && !sys::same_path(executable.folder, *plan.destination)) {
        auto start = start_of_copy(host, request, link_in(*plan.destination, executable.path));
        if (!start) {
            return std::unexpected(std::move(start.error()));
        }
        plan.copy = Copy{.destination = *plan.destination, .start = std::move(*start)};
    }
    return plan;
}

}  // namespace

Outcome run(const RegisterRequest& request, const Services& services) {
    const wsl::Wslapi& wslapi = services.wslapi;
    const sys::Host& host = services.host;
    const auto registered = wslapi.is_distribution_registered(request.name);
    if (!registered) {
        return failed_operation(verb_phrase, request.name, registered.error());
    }
    if (*registered) {
        return Outcome::failure("\"" + request.name +
                                "\" is an already registered WSL distro name\n");
    }
    if (!host.is_regular_file(request.source)) {
        return Outcome::failure("\"" + request.source + "\" does not exist\n");
    }
    const auto executable = find_executable(host);
    if (!executable) {
        return internal_fault(executable.error());
    }
    const auto plan = plan_of(host, request, *executable);
    if (!plan) {
        return plan.error();
    }
    if (auto made = make_destination(host, request); !made) {
        return made.error();
    }
    const auto source = host.canonical_path(request.source);
    if (!source) {
        return internal_fault(source.error());
    }
    const auto folder = hold_destination(host, request, plan->destination);
    if (!folder) {
        return folder.error();
    }
    if (const std::optional<Copy>& copy = plan->copy) {
        return hand_off(host, executable->path, **folder, *copy);
    }
    if (auto done = register_showing_time(wslapi, request.name, *source); !done) {
        return failed_operation(verb_phrase, request.name, done.error());
    }
    return Outcome::silent();
}

}  // namespace quelp::commands
