#pragma once

#include <string>

// Scratch folders, file reads and the little else that the tests need of the file system and the
// environment, beyond what the program itself offers.
namespace quelp::testing {

void set_environment(const std::string& name, const std::string& value);

// A new, empty folder of its own, as a native path. It lies in a folder of this process's under
// the system's temporary folder, which is removed with everything in it when the process ends
// (on Windows, but for folders deeper than MAX_PATH).
std::string make_temporary_folder();

// Makes the folder `path` and every missing folder above it with the program's own host, each in
// the one held above it: deep paths need no long form. False when one cannot be made.
bool make_folders(const std::string& path);

// A new, empty folder with a name of its own in `parent`.
std::string make_unique_folder(const std::string& parent);

// Makes `link` a symbolic link to the folder `target`; false when no link stands there
// afterwards (Windows lets only some users make one; Wine reports success and makes none).
bool make_folder_link(const std::string& target, const std::string& link);
// Removes the link, leaving the folder that it leads to as it is.
void remove_folder_link(const std::string& link);

// The path of a program built beside the unit tests, such as "echo_arguments" or "quelp".
std::string program_beside_tests(const std::string& name);

// The whole content of a file, as bytes.
std::string read_file(const std::string& path);

}  // namespace quelp::testing
