#include <cstddef>
#include <cstdlib>
#include <new>

// quelp is built without exceptions, but libstdc++'s operator new throws bad_alloc when memory
// runs out, and its nothrow form catches that exception: either brings in the whole exception
// runtime (the throw, the personality routine, the unwinder with its thread-local storage, and
// their imports). Nothing would catch the exception, so the process would end in the terminate
// handler's abort; these end it there directly. No new-handler is ever installed, so there is
// none to call before giving up.

namespace {

void* allocate_or_null(std::size_t size) noexcept {
    // Every allocation, of zero bytes too, gives its own address.
    return std::malloc(size == 0 ? 1 : size);
}

void* allocate(std::size_t size) noexcept {
    void* memory = allocate_or_null(size);
    if (memory == nullptr) {
        std::abort();
    }
    return memory;
}

}  // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t& /*tag*/) noexcept {
    return allocate_or_null(size);
}
void* operator new[](std::size_t size, const std::nothrow_t& /*tag*/) noexcept {
    return allocate_or_null(size);
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t /*size*/) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t /*size*/) noexcept {
    std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t& /*tag*/) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t& /*tag*/) noexcept {
    std::free(memory);
}
