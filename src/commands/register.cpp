#include <string>
#include <vector>

#include "commands/handlers.h"
#include "commands/messages.h"
#include "sys/command_line.h"
#include "sys/files.h"
#include "sys/path.h"
#include "sys/process.h"

// WSL places a new distro in the folder of the executable that registers it. So the
// registration is made only from an executable inside the destination folder: from anywhere
// else, the program puts a hard link to itself there, runs that copy with its own arguments and
// waits for it. The copy runs this same handler from the start and finds itself in place.
namespace quelp::commands {
namespace {

constexpr std::string_view verb_phrase = "register";

std::string or_fail(std::expected<std::string, sys::Fault> path) {
    if (!path) {
        sys::fail(path.error());
    }
    return *std::move(path);
}

// The canonical form of the folder that holds the running executable. Canonicalised because
// the system may report the executable in another form than the one it was started by (Wine
// reports Z:\... for a copy started as \\?\Z:\...), and a plain path never equals the
// extended-length form of the destination.
std::string canonical_executable_folder(const std::string& executable) {
    const auto folder = sys::parent_folder(executable);
    if (!folder) {
        sys::fail(sys::Fault{"the executable's path names no folder", 0});
    }
    return or_fail(sys::canonical_path(std::string(*folder)));
}

// This process's own arguments, after the program path, exactly as the user typed them.
std::vector<std::string> own_arguments() {
    std::vector<std::string> arguments;
    const auto words = sys::command_line_words();
    for (std::size_t i = 1; i < words.size(); ++i) {
        arguments.push_back(words[i].text);
    }
    return arguments;
}

int hand_off(const std::string& executable, const std::string& destination) {
    const std::string link = sys::join_path(destination, sys::last_component(executable));
    if (sys::exists(link)) {
        return refuse("\"" + link + "\" already exists. Please remove it first\n");
    }
    if (auto linked = sys::create_hard_link(executable, link); !linked) {
        return refuse("I cannot create a hard link to \"" + destination +
                      "\"\nError: " + linked.error().text + "\n");
    }
    const auto status = sys::run_program(link, own_arguments());
    if (!status) {
        sys::fail(status.error());
    }
    return static_cast<int>(*status);
}

}  // namespace

int run_register(const wsl::Wslapi& wslapi, const cli::ParsedArgs& arguments) {
    const std::string_view name = *arguments.value("NAME");
    const std::string source(*arguments.value("src"));
    const std::string destination(*arguments.value("dest"));

    const auto registered = wslapi.is_distribution_registered(name);
    if (!registered) {
        return refuse_failed_operation(verb_phrase, name, registered.error());
    }
    if (*registered) {
        return refuse("\"" + std::string(name) + "\" is an already registered WSL distro name\n");
    }
    if (!sys::is_regular_file(source)) {
        return refuse("\"" + source + "\" does not exist\n");
    }
    if (!sys::exists(destination)) {
        if (auto created = sys::create_folder_tree(destination); !created) {
            return refuse("Error: I cannot create \"" + destination +
                          "\"\nError: " + created.error().text + "\n");
        }
    }
    if (!sys::is_folder(destination)) {
        return refuse("\"" + destination + "\" is not a folder\n");
    }

    const std::string canonical_source = or_fail(sys::canonical_path(source));
    const std::string canonical_destination = or_fail(sys::canonical_path(destination));
    const std::string executable = or_fail(sys::executable_path());
    if (!sys::same_path(canonical_executable_folder(executable), canonical_destination)) {
        return hand_off(executable, canonical_destination);
    }
    if (auto done = wslapi.register_distro(name, canonical_source); !done) {
        return refuse_failed_operation(verb_phrase, name, done.error());
    }
    return 0;
}

}  // namespace quelp::commands
