#pragma once

#include <expected>
#include <string_view>

#include "error.h"
#include "wsl/wslapi.h"

// The failure messages that the distro commands share. Each is written to standard error, and
// each function gives the exit status of a run that ends with it.
namespace quelp::commands {

inline constexpr int failure_status = 1;

// Writes `message`, which ends with its own line feed.
int refuse(std::string_view message);

// Writes "\"{name}\" is not a registered WSL distro name\n".
int refuse_unregistered_name(std::string_view name);

// Writes "I cannot {verb_phrase} \"{name}\"\nError: {error's text}\n".
int refuse_failed_operation(std::string_view verb_phrase, std::string_view name,
                            const Error& error);

// Asks WSL whether `name` is registered. When the answer is no, or the question fails, writes
// the matching message and gives the exit status as the error.
std::expected<void, int> require_registered(const wsl::Wslapi& wslapi, std::string_view verb_phrase,
                                            std::string_view name);

}  // namespace quelp::commands
