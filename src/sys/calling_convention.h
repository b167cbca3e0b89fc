#pragma once

// The calling convention of the Windows API (WINAPI), for function types declared where
// <windows.h> is not included. It is the platform's ordinary convention everywhere else.
#ifdef _WIN32
#define QUELP_WINAPI __stdcall
#else
#define QUELP_WINAPI
#endif
