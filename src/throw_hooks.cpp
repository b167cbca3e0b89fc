#include <cstdlib>

// quelp is built without exceptions, but libstdc++ reports a failed allocation, or a size beyond
// what a string or vector can hold, by calling these functions, and its own definitions throw:
// they bring in the exception classes and, with them, the library's old copy-on-write string
// and its random_device (some 50 KiB of the executable). Nothing would catch the exception, so
// the process would end in the terminate handler's abort; these end it there directly.
namespace std {
[[noreturn]] void __throw_bad_alloc() {
    std::abort();
}
[[noreturn]] void __throw_bad_array_new_length() {
    std::abort();
}
[[noreturn]] void __throw_length_error(const char* /*what*/) {
    std::abort();
}
[[noreturn]] void __throw_logic_error(const char* /*what*/) {
    std::abort();
}
[[noreturn]] void __throw_out_of_range_fmt(const char* /*format*/, ...) {
    std::abort();
}
}  // namespace std
