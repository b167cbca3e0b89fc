#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The registered distros and their text form, registry.txt:
//   [distro]
//   name=Debian
//   base=Z:\tmp\distros\debian
//   version=2
//   default_uid=0
//   flags=7
//   env=HOSTTYPE=x86_64
// one block per distro in registration order, every value percent-encoded.
namespace quelp::sim {

struct Distro {
    std::string name;
    // The folder that holds the distro's files: the folder of the executable that registered it.
    std::string base;
    std::uint32_t version = 0;
    std::uint32_t default_uid = 0;
    std::uint32_t flags = 0;
    std::vector<std::string> environment;
};

// Reads the text leniently, since tests write it by hand: blank lines and carriage returns are
// skipped, as are lines before the first block and keys it does not know. A number that cannot
// be read, like a missing one, is 0.
std::vector<Distro> parse_registry(std::string_view text);

std::string format_registry(const std::vector<Distro>& distros);

// The distro of that name, compared without regard to case; `distros.end()` when there is none.
std::vector<Distro>::iterator find_distro(std::vector<Distro>& distros, std::string_view name);

}  // namespace quelp::sim
