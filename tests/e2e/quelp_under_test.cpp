/*
 * Reads which build to test from a settings file and turns each QuelpRun into a real process. The
 * single instance is built at the first get(), which throws when the settings variable is unset or
 * the program does not exist. run() puts together the argument list and the environment, with a
 * Wine prefix chosen by the kind of WSL wanted, and then starts the program directly, on a
 * pseudo-terminal, or there with one stream sent to a file. The path methods give paths in the
 * form the program sees, for arguments and expected messages alike.
 */
#include "quelp_under_test.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>

namespace quelp::e2e {
namespace {

// Splits each line at its first '=', so a value may hold more of them: "launcher=env A=1" gives
// the key "launcher" and the value "env A=1". Lines without '=' are skipped, and the last of
// several equal keys wins.
std::map<std::string, std::string> read_settings() {
    const char* file = std::getenv("QUELP_E2E_SETTINGS");
    if (file == nullptr) {
        throw std::runtime_error(
            "QUELP_E2E_SETTINGS is not set: run the end-to-end tests with ctest");
    }
    std::map<std::string, std::string> settings;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (const std::size_t equals = line.find('='); equals != std::string::npos) {
            settings[line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    return settings;
}

// Wine shows the root folder as drive Z:, so "/tmp/a/../b" becomes "Z:\tmp\b". The path is tidied
// as text only: it need not exist, and links are not followed.
std::string windows_form(const std::filesystem::path& path) {
    std::string text = "Z:" + std::filesystem::absolute(path).lexically_normal().string();
    for (char& c : text) {
        if (c == '/') {
            c = '\\';
        }
    }
    return text;
}

// The words as one command line for sh, each in single quotes.
std::string shell_command(const std::vector<std::string>& words) {
    std::string command;
    for (const std::string& word : words) {
        command += command.empty() ? "'" : " '";
        for (const char c : word) {
            // Nothing can be escaped inside single quotes, so a quote closes them, follows
            // escaped, and opens them again: it's becomes 'it'\''s'. An empty word still gives ''
            // and stays an argument.
            command += c == '\'' ? std::string("'\\''") : std::string(1, c);
        }
        command += '\'';
    }
    return command;
}

// The file that a redirected stream goes to, in a folder of its own that goes with it.
class RedirectFile {
  public:
    RedirectFile() {
        // mkdtemp writes the folder's final name over the X's, so this must be a writable array.
        char folder[] = "/tmp/quelp-redirect-XXXXXX";
        if (::mkdtemp(folder) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        folder_ = folder;
    }
    RedirectFile(const RedirectFile&) = delete;
    RedirectFile& operator=(const RedirectFile&) = delete;
    ~RedirectFile() {
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    std::string path() const { return folder_ / "redirected"; }
    std::string content() const {
        std::ifstream in(path(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

  private:
    std::filesystem::path folder_;
};

// The argv that runs the shell command `command` on a pseudo-terminal of `script`, which
// passes on its exit status.
std::vector<std::string> on_terminal(const std::string& command) {
    // The transcript goes to /dev/null, as what the terminal showed is taken from the standard
    // output of script itself.
    return {"script", "--quiet", "--return", "--command", command, "/dev/null"};
}

// Runs `command` on the terminal with `stream` sent to a file: the file's bytes come back as
// that stream, what the terminal showed as the other.
RunResult run_redirected(std::string command, Stream stream, const RunOptions& options) {
    const RedirectFile file;
    // The redirection binds to the last command in the line, so after "stty cols 40 && " it still
    // applies to the program alone.
    command += (stream == Stream::output ? " >" : " 2>") + shell_command({file.path()});
    RunResult result = run_process(on_terminal(command), options);
    if (stream == Stream::output) {
        // The terminal's text has to move to the other stream before the file's bytes take its
        // place.
        result.error = std::move(result.output);
        result.output = file.content();
    } else {
        result.error = file.content();
    }
    return result;
}

}  // namespace

QuelpUnderTest::QuelpUnderTest() {
    // A key that is absent reads as an empty string: without "mode" the build counts as native,
    // and without "program" the check below throws.
    auto settings = read_settings();
    under_wine_ = settings["mode"] == "wine";
    program_ = settings["program"];
    if (!std::filesystem::exists(program_)) {
        throw std::runtime_error(program_.string() + " is missing: make build makes it");
    }
    wine_ = settings["wine"];
    prefix_with_ = settings["prefix-with-wslapi"];
    prefix_without_ = settings["prefix-without-wslapi"];
    prefix_without_configure_ = settings["prefix-without-configure"];
    // The launcher is split at white space, so none of its words can contain a space. An empty
    // setting adds nothing to the command.
    std::istringstream launcher(settings["launcher"]);
    for (std::string word; launcher >> word;) {
        launcher_.push_back(word);
    }
}

const QuelpUnderTest& QuelpUnderTest::get() {
    static const QuelpUnderTest instance;
    return instance;
}

std::string QuelpUnderTest::path_seen(const std::filesystem::path& path) const {
    return under_wine_ ? windows_form(path) : path.string();
}

// Resolves links, so the path must exist or canonical() throws. Under Wine, "/tmp/x" becomes
// "\\?\Z:\tmp\x".
std::string QuelpUnderTest::canonical_seen(const std::filesystem::path& path) const {
    const std::filesystem::path canonical = std::filesystem::canonical(path);
    return under_wine_ ? "\\\\?\\" + windows_form(canonical) : canonical.string();
}

bool QuelpUnderTest::offers(Wsl wsl) const {
    return under_wine_ || wsl == Wsl::substitute;
}

RunResult QuelpUnderTest::run(const QuelpRun& run) const {
    const std::filesystem::path program = run.program.empty() ? program_ : run.program;
    RunOptions options;
    options.working_directory = run.working_directory;
    options.environment = run.environment;
    if (!run.state_folder.empty()) {
        options.environment.emplace_back("WSLSIM_HOME", path_seen(run.state_folder));
    }
    if (run.lenient_wsl) {
        options.environment.emplace_back("WSLSIM_LENIENT", "1");
    }
    // The order is fixed: launcher, then Wine where it is used, then the program, then its
    // arguments.
    std::vector<std::string> argv = launcher_;
    if (under_wine_) {
        const std::filesystem::path& prefix = run.wsl == Wsl::missing ? prefix_without_
                                              : run.wsl == Wsl::substitute
                                                  ? prefix_with_
                                                  : prefix_without_configure_;
        options.environment.emplace_back("WINEPREFIX", prefix.string());
        // Silences Wine's own debug messages, which would otherwise mix with the standard error
        // that tests compare exactly.
        options.environment.emplace_back("WINEDEBUG", "-all");
        // Wine converts the arguments and the console's text in the locale's character set: in
        // the C locale, as in a container, a cron job or `env -i`, "jä" would arrive as "jC$".
        options.environment.emplace_back("LC_ALL", "C.UTF-8");
        argv.push_back(wine_);
    }
    argv.push_back(program.string());
    argv.insert(argv.end(), run.arguments.begin(), run.arguments.end());
    // A redirection counts only for a run on a terminal: without one, run.redirected is not looked
    // at.
    if (!run.on_terminal) {
        return run_process(argv, options);
    }
    std::string command = shell_command(argv);
    if (run.terminal_columns) {
        // The width is set from inside the pseudo-terminal, before the program starts, and the
        // program runs only if stty succeeds.
        command = "stty cols " + std::to_string(*run.terminal_columns) + " && " + command;
    }
    if (!run.redirected) {
        return run_process(on_terminal(command), options);
    }
    return run_redirected(command, *run.redirected, options);
}

}  // namespace quelp::e2e
