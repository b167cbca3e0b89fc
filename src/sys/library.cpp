/*
 * Ties a loaded library's handle to one owner, which looks functions up through the loader that
 * loaded it and releases it there.
 */
#include "sys/library.h"

#include <utility>

#include "sys/fault.h"

namespace quelp::sys {

std::expected<Library, LoaderFailure> Library::load(const Loader& loader, std::string_view name) {
    auto handle = loader.load(name);
    if (!handle) {
        return std::unexpected(handle.error());
    }
    return Library(loader, *handle);
}

// Nulls the source's handle, so that its destructor returns early and the library is released
// once.
Library::Library(Library&& other) noexcept
    : loader_(other.loader_), handle_(std::exchange(other.handle_, nullptr)) {}

Library::~Library() {
    if (handle_ == nullptr) {
        return;
    }
    // A destructor can't return the error, so it ends the process.
    if (auto released = loader_->release(handle_); !released) {
        fail(Fault{"FreeLibrary", released.error().code});
    }
}

std::expected<Function, LoaderFailure> Library::find(const char* name) const {
    return loader_->find(handle_, name);
}

}  // namespace quelp::sys
