#include "ole32.h"

#include <cstdlib>

extern "C" WSLSIM_EXPORT void* CoTaskMemAlloc(std::size_t size) {
    return std::malloc(size);
}

extern "C" WSLSIM_EXPORT void CoTaskMemFree(void* memory) {
    std::free(memory);
}
