#pragma once

#include <cstddef>

// The two task-memory functions of ole32, which the Linux build provides itself.
extern "C" {
void* CoTaskMemAlloc(std::size_t size);
void CoTaskMemFree(void* memory);
}
