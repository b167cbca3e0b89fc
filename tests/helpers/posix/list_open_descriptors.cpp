// Writes the numbers of the descriptors that it was started with into the file named by its
// first argument, one a line, in the order the system lists them.
#include <fstream>

#include "open_descriptors.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        return 2;
    }
    const auto descriptors = quelp::testing::open_descriptors();
    std::ofstream out(argv[1]);
    for (const int descriptor : descriptors) {
        out << descriptor << '\n';
    }
    return out ? 0 : 3;
}
