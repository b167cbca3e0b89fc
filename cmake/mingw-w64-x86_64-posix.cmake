# The cross build of the Windows unit tests: the same as the product's, but in the posix thread
# model, because GoogleTest needs std::mutex, which the win32 model of g++ 12 lacks.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64.cmake)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
