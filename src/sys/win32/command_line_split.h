#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quelp::sys {

// Splits a Windows command line into words exactly as CommandLineToArgvW does. quelp does the
// splitting itself because shell32, which holds CommandLineToArgvW, brings a dozen more
// libraries into the process and doubles its start-up time.
std::vector<std::wstring> split_command_line(std::wstring_view command_line);

}  // namespace quelp::sys
