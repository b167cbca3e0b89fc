/*
 * Backs both functions with malloc and free, which must stay paired.
 */
#include "ole32.h"

#include <cstdlib>

extern "C" SUBSTITUTE_WSL_EXPORT void* CoTaskMemAlloc(std::size_t size) {
    return std::malloc(size);
}

extern "C" SUBSTITUTE_WSL_EXPORT void CoTaskMemFree(void* memory) {
    std::free(memory);
}
