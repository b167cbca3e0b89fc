/*
 * Releases a WSL string array through one helper that resolves CoTaskMemFree on each call and
 * treats a failed lookup as a fault.
 */
#include "wsl/co_task_mem_strings.h"

#include "sys/fault.h"
#include "wsl/wsl_functions.h"

namespace quelp::wsl {
namespace {

void release(const sys::Library& ole32, void* address) {
    const auto co_task_mem_free = find<functions::CoTaskMemFree>(ole32);
    if (!co_task_mem_free) {
        sys::fail(sys::Fault{"GetProcAddress(CoTaskMemFree)", co_task_mem_free.error().code});
    }
    (*co_task_mem_free)(address);
}

}  // namespace

CoTaskMemStrings::~CoTaskMemStrings() {
    for (char* string : strings()) {
        release(*ole32_, string);
    }
    // Last, since the loop above reads its pointers from this array.
    release(*ole32_, static_cast<void*>(array_));
}

}  // namespace quelp::wsl
