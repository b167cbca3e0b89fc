// Loads the system's wslapi the way quelp does and tells by its exit status which one it got:
// 0 when it exports WslConfigureDistribution, 1 when not, 2 when none could be loaded.
#include "sys/library.h"

int main() {
    using quelp::sys::Library;
    auto wslapi = Library::load(quelp::sys::system_loader(), "wslapi");
    if (!wslapi) {
        return 2;
    }
    return wslapi->find("WslConfigureDistribution") ? 0 : 1;
}
