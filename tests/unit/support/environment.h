#pragma once

#include <string>

// What the tests need of the process's environment and file system, beyond what the program
// itself offers.
namespace quelp::testing {

void set_environment(const std::string& name, const std::string& value);

// A new, empty folder of its own under the system's temporary folder, as a native path.
std::string make_temporary_folder();

}  // namespace quelp::testing

namespace quelp::testing {

// The path of a test helper program built beside the unit tests, such as "echo_arguments".
std::string helper_program(const std::string& name);

// The whole content of a file, as bytes.
std::string read_file(const std::string& path);

}  // namespace quelp::testing
