#include <cstdlib>

// quelp throws no exception, but libstdc++'s default terminate handler would still be linked
// in, and with it the C++ name demangler (some 70 KiB of the executable), only to print the type
// of an uncaught exception. This one ends the process without that.
namespace __gnu_cxx {
void __verbose_terminate_handler() {  // NOLINT(bugprone-reserved-identifier): the runtime's hook
    std::abort();
}
}  // namespace __gnu_cxx
