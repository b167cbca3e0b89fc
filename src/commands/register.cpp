#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "base/path.h"
#include "commands/handlers.h"
#include "commands/outcomes.h"
#include "sys/error_text.h"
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
// extended-length form of the destination. The system reports the executable by its full path,
// which always has a folder.
std::expected<std::string, sys::Fault> canonical_executable_folder(const sys::Host& host,
                                                                   const std::string& executable) {
    const auto folder = sys::parent_folder(executable);
    if (!folder) {
        sys::fail_invariant("the executable's path names no folder");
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

// "I cannot create" the destination, for `reason`.
Outcome cannot_create(const RegisterRequest& request, const std::string& reason) {
    return Outcome::failure(error_line("I cannot create \"" + request.destination + "\"") +
                            error_line(reason));
}

// The refusal of a destination that leads to `found` by the time register makes something in it.
Outcome changed(const RegisterRequest& request, const std::string& found) {
    return Outcome::failure("\"" + request.destination +
                            "\" changed while I was using it: it now leads to \"" + found +
                            "\", so nothing was registered\n");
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
                 const sys::HeldFolder& folder, const Copy& copy, const RegisterRequest& request) {
    const std::string& link = copy.start.path();
    const std::string link_in_folder = folder.path_of(sys::last_component(link));
    if (host.exists(link_in_folder)) {
        return Outcome::failure("\"" + link + "\" already exists. Please remove it first\n");
    }
    // Windows lets nobody rename a held folder; POSIX, and Wine for a rename made from outside
    // it, do: the folder must still be where register found it.
    const auto found = folder.final_path();
    if (!found) {
        return internal_fault(found.error());
    }
    if (!sys::same_path(*found, copy.destination)) {
        return changed(request, *found);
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
                                error_line(sys::system_error_text(linked.error().code)));
    }
    const auto held = host.hold_file(link_in_folder);
    if (!held) {
        return internal_fault(held.error());
    }
    if (auto refusal = refusal_of_held_link(**held, link)) {
        return std::move(*refusal);
    }
    const auto status = (*held)->run(copy.start);
    if (!status) {
        return internal_fault(status.error());
    }
    return Outcome::silent(static_cast<int>(*status));
}

// What register says of a folder that it could not hold at `path`, or make there.
Outcome hold_refusal(const RegisterRequest& request, const std::string& path,
                     const sys::HoldFailure& failure) {
    switch (failure.kind) {
        case sys::HoldFailure::Kind::not_made:
        case sys::HoldFailure::Kind::missing:
            return cannot_create(request, sys::system_error_text(failure.fault.code));
        case sys::HoldFailure::Kind::not_a_folder:
            return Outcome::failure("\"" + request.destination + "\" is not a folder\n");
        case sys::HoldFailure::Kind::refused:
            return Outcome::failure("I cannot open the folder \"" + path +
                                    "\": " + sys::system_error_text(failure.fault.code) + "\n");
        case sys::HoldFailure::Kind::fault:
            break;
    }
    return internal_fault(failure.fault);
}

// The first look at the destination, which holds what it finds: the destination itself, or the
// nearest folder above it that exists, with the names still to be made below it. From here on,
// every name is looked up in a held folder.
struct FirstLook {
    std::unique_ptr<sys::HeldFolder> folder;
    std::string found;  // where the held folder was when it was first held
    sys::ResolvedPath path;
    std::size_t count;  // of the names of `path` that lead to the held folder

    // The names still to be made below the held folder.
    [[nodiscard]] std::span<const sys::PathName> missing() const {
        return std::span(path.names).subspan(count);
    }
};

// How many of the names can be looked up: those before the first of only periods, which Windows
// reads as no name or as the folder above (and Wine otherwise than Windows), and which is
// refused among the names to be made.
std::size_t names_to_look_up(const sys::ResolvedPath& path) {
    const auto only_periods = std::ranges::find_if(path.names, [](const sys::PathName& name) {
        return sys::name_change(name.resolved) == sys::NameChange::only_periods;
    });
    return static_cast<std::size_t>(only_periods - path.names.begin());
}

// The look at `folder`, held, where the first `count` names of `path` lead.
std::expected<FirstLook, Outcome> first_look(std::unique_ptr<sys::HeldFolder> folder,
                                             sys::ResolvedPath path, std::size_t count) {
    auto found = folder->final_path();
    if (!found) {
        return std::unexpected(internal_fault(found.error()));
    }
    return FirstLook{.folder = std::move(folder),
                     .found = std::move(*found),
                     .path = std::move(path),
                     .count = count};
}

// The first look: the folder that the destination's names start from (a root, a drive, a share or
// the working folder) held, then in it the destination, or the nearest folder above it that
// exists. When the start is not there (a drive that is not there), the folder tree cannot be
// made.
std::expected<FirstLook, Outcome> look_at_destination(const sys::Host& host,
                                                      const RegisterRequest& request) {
    const std::string whole_tree = "failed to create whole tree";
    auto path = sys::resolve_path(request.destination);
    if (!path) {
        return std::unexpected(cannot_create(request, whole_tree));
    }
    auto start = host.hold_folder(path->start);
    if (!start) {
        return std::unexpected(start.error().kind == sys::HoldFailure::Kind::missing
                                   ? cannot_create(request, whole_tree)
                                   : hold_refusal(request, path->start, start.error()));
    }
    for (std::size_t count = names_to_look_up(*path); count > 0; --count) {
        auto held = host.hold_folder((*start)->path_of(sys::names_within(*path, count)));
        if (held) {
            return first_look(std::move(*held), std::move(*path), count);
        }
        const sys::HoldFailure& failure = held.error();
        if (failure.kind == sys::HoldFailure::Kind::not_a_folder && count < path->names.size()) {
            return std::unexpected(
                cannot_create(request, sys::system_error_text(failure.fault.code)));
        }
        if (failure.kind != sys::HoldFailure::Kind::missing) {
            return std::unexpected(hold_refusal(request, sys::typed_within(*path, count), failure));
        }
    }
    return first_look(std::move(*start), std::move(*path), 0);
}

// Why a name to be made would not be kept as typed; none when each is.
std::optional<Outcome> refusal_of_names(const RegisterRequest& request,
                                        std::span<const sys::PathName> missing) {
    for (const sys::PathName& name : missing) {
        const std::string folder_name = "the folder name \"" + name.typed + "\" ";
        switch (sys::name_change(name.resolved)) {
            case sys::NameChange::none:
                break;
            case sys::NameChange::only_periods:
                return cannot_create(request, folder_name +
                                                  "is made only of periods, which Windows does "
                                                  "not keep as typed");
            case sys::NameChange::trailing_period_or_blank:
                return cannot_create(request, folder_name +
                                                  "ends in a period or a blank, which Windows "
                                                  "does not keep as typed");
        }
    }
    return std::nullopt;
}

// Where the destination will be: the folder found, with the missing names after it.
std::string destination_once_made(const FirstLook& look) {
    return sys::path_once_made(look.found, look.missing());
}

// The destination, held: the missing folders made, each in the one held above it, and the last
// shown to be the folder that register expected: another process may have put a junction or a
// link, or another folder, in place of a folder just made.
std::expected<std::unique_ptr<sys::HeldFolder>, Outcome> make_destination(
    const RegisterRequest& request, FirstLook look, const std::string& expected) {
    std::unique_ptr<sys::HeldFolder> folder = std::move(look.folder);
    for (std::size_t count = look.count + 1; count <= look.path.names.size(); ++count) {
        auto made = folder->make_folder(look.path.names[count - 1].resolved);
        if (!made) {
            return std::unexpected(
                hold_refusal(request, sys::typed_within(look.path, count), made.error()));
        }
        folder = std::move(*made);
    }
    if (!look.missing().empty()) {
        const auto found = folder->final_path();
        if (!found) {
            return std::unexpected(internal_fault(found.error()));
        }
        if (!sys::same_path(*found, expected)) {
            return std::unexpected(changed(request, *found));
        }
    }
    return folder;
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

// The copy, when the registration is handed off; judged once, here, before anything is made, so
// that a hand-off that would be refused is refused before any folder is made for it.
std::expected<std::optional<Copy>, Outcome> copy_for(const sys::Host& host,
                                                     const RegisterRequest& request,
                                                     const Executable& executable,
                                                     const std::string& destination) {
    if (sys::same_path(executable.folder, destination)) {
        return std::nullopt;
    }
    auto start = start_of_copy(host, request, link_in(destination, executable.path));
    if (!start) {
        return std::unexpected(std::move(start.error()));
    }
    return Copy{.destination = destination, .start = std::move(*start)};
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
    auto look = look_at_destination(host, request);
    if (!look) {
        return look.error();
    }
    if (auto refusal = refusal_of_names(request, look->missing())) {
        return std::move(*refusal);
    }
    const std::string destination = destination_once_made(*look);
    const auto copy = copy_for(host, request, *executable, destination);
    if (!copy) {
        return copy.error();
    }
    const auto folder = make_destination(request, std::move(*look), destination);
    if (!folder) {
        return folder.error();
    }
    const auto source = host.canonical_path(request.source);
    if (!source) {
        return internal_fault(source.error());
    }
    if (const std::optional<Copy>& hand_off_to = *copy) {
        return hand_off(host, executable->path, **folder, *hand_off_to, request);
    }
    if (auto done = register_showing_time(wslapi, request.name, *source); !done) {
        return failed_operation(verb_phrase, request.name, done.error());
    }
    return Outcome::silent();
}

}  // namespace quelp::commands
