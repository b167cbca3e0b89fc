#pragma once

#include <string>

// What the tests need of the process's environment and file system, beyond what the program
// itself offers.
namespace quelp::testing {

void set_environment(const std::string& name, const std::string& value);

// A new, empty folder of its own under the system's temporary folder, as a native path.
std::string make_temporary_folder();

// The path of a program built beside the unit tests, such as "echo_arguments" or "quelp".
std::string program_beside_tests(const std::string& name);

// The whole content of a file, as bytes.
std::string read_file(const std::string& path);

}  // namespace quelp::testing
