/*
 * Prepares, runs and inspects the program for the end-to-end tests. A test's state folder holds
 * the substitute's calls.log and registry.txt, and its work folder is the working directory of the
 * runs. The shorthand run goes through run_with, which completes the settings from run_here and
 * hands them to the shared program under test. Log and registry are read from disk at each
 * request, so a test sees what its latest run left, on top of whatever earlier runs wrote.
 */
#include "e2e_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string_view>

namespace quelp::e2e {
namespace {

std::filesystem::path make_folder(const char* kind) {
    std::string pattern = std::string("/tmp/quelp-e2e-") + kind + "-XXXXXX";
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and
    // afterwards pattern holds the path of the folder it created.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    return pattern;
}

}  // namespace

// A file that cannot be opened reads as empty text, so a registry that was never written compares
// equal to "".
std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string percent_encoded(const std::string& text) {
    static const char digits[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : text) {
        // Where char is signed, a byte such as 0xC3 would be negative, and both the range test and
        // the digit lookup would go wrong without this conversion. As a byte it splits into C and
        // 3 and becomes %C3.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte > 0x7E || byte == '%') {
            encoded += '%';
            encoded += digits[byte >> 4];
            encoded += digits[byte & 0xF];
        } else {
            encoded += c;
        }
    }
    return encoded;
}

std::vector<std::string> registry_blocks(const std::string& registry) {
    constexpr std::string_view header = "[distro]\n";
    std::vector<std::string> blocks;
    for (std::size_t start = 0; start < registry.size();) {
        if (registry.compare(start, header.size(), header) == 0) {
            start += header.size();
        }
        // Without a further header, find returns npos, which min turns into the end of the text.
        // Two headers in a row give an empty block, and an empty registry gives no blocks.
        const std::size_t end = std::min(registry.find(header, start), registry.size());
        blocks.push_back(registry.substr(start, end - start));
        start = end;
    }
    return blocks;
}

// The text has no "[distro]" line, so it can be compared directly with an element of
// registry_blocks. Its environment includes PATH, which the defaults of register_directly leave
// out.
std::string fresh_block(const std::string& name, const std::string& base) {
    return "name=" + percent_encoded(name) + "\nbase=" + percent_encoded(base) +
           "\nversion=2\ndefault_uid=0\nflags=7\n"
           "env=HOSTTYPE=x86_64\n"
           "env=LANG=en_US.UTF-8\n"
           "env=PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin\n"
           "env=TERM=xterm-256color\n";
}

bool same_file(const std::filesystem::path& a, const std::filesystem::path& b) {
    // stat follows symbolic links, so a link and its target count as the same file too. If either
    // path does not exist, the answer is false.
    struct stat first {};
    struct stat second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

E2eFixture::E2eFixture() : state_(make_folder("state")), work_(make_folder("work")) {}

E2eFixture::~E2eFixture() {
    // A failed test keeps its folders, so its log, registry and files can still be looked at.
    if (!HasFailure()) {
        // The overloads with an error code do not report a failed removal by throwing; an
        // exception that left this destructor would end the whole test process.
        std::error_code ignored;
        std::filesystem::remove_all(state_, ignored);
        std::filesystem::remove_all(work_, ignored);
    }
}

QuelpRun E2eFixture::run_here(std::vector<std::string> arguments) const {
    QuelpRun run;
    run.arguments = std::move(arguments);
    run.state_folder = state_;
    run.working_directory = work_;
    run.lenient_wsl = lenient_wsl_;
    return run;
}

RunResult E2eFixture::run(std::vector<std::string> arguments, Wsl wsl) const {
    return run_with(std::move(arguments), {}, wsl);
}

RunResult E2eFixture::run_with(std::vector<std::string> arguments,
                               std::vector<std::pair<std::string, std::string>> environment,
                               Wsl wsl) const {
    QuelpRun run = run_here(std::move(arguments));
    run.environment = std::move(environment);
    run.wsl = wsl;
    return quelp.run(run);
}

// A missing log gives an empty list, the same as a log without entries.
std::vector<std::string> E2eFixture::calls() const {
    std::vector<std::string> lines;
    std::ifstream in(state_ / "calls.log", std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

void E2eFixture::forget_calls() const {
    std::filesystem::remove(state_ / "calls.log");
}

std::string E2eFixture::registry() const {
    return read_file(state_ / "registry.txt");
}

void E2eFixture::write_registry(const std::string& text) const {
    // Opening truncates the file, so earlier distros are lost. The temporary stream closes at the
    // end of the statement, so the text is on disk before a run starts.
    std::ofstream(state_ / "registry.txt", std::ios::binary) << text;
}

void E2eFixture::register_directly(const std::string& name, unsigned default_uid, unsigned flags,
                                   const std::vector<std::string>& environment) const {
    // Name and variables are written without encoding; a caller with other than printable ASCII,
    // or with a percent sign, passes them through percent_encoded first. The base folder is only
    // named here, not created.
    std::string text = "[distro]\nname=" + name + "\nbase=" + quelp.path_seen(work_ / name) +
                       "\nversion=2\ndefault_uid=" + std::to_string(default_uid) +
                       "\nflags=" + std::to_string(flags) + "\n";
    for (const std::string& variable : environment) {
        text += "env=" + variable + "\n";
    }
    write_registry(text);
}

std::filesystem::path E2eFixture::make_archive(const std::string& name) const {
    const std::filesystem::path path = work_ / name;
    // The first three bytes are gzip's two magic bytes and the number of its deflate method; with
    // 1021 bytes of filler the file has 1024.
    std::ofstream(path, std::ios::binary) << "\x1f\x8b\x08" << std::string(1021, 'x');
    return path;
}

std::string E2eFixture::link_seen(const std::filesystem::path& folder) const {
    // The separator is chosen by hand because the result is text as the program prints it, with
    // backslashes under Wine, and not a path for the test itself to open.
    return quelp.canonical_seen(folder) + (quelp.under_wine() ? "\\" : "/") + quelp.program_name();
}

std::filesystem::path E2eFixture::copy_program_to(const std::filesystem::path& folder) const {
    std::filesystem::create_directories(folder);
    const std::filesystem::path copy = folder / quelp.program_name();
    // copy_file throws when the target exists, so a folder can receive the copy only once.
    std::filesystem::copy_file(quelp.program(), copy);
    return copy;
}

}  // namespace quelp::e2e
