#pragma once

#include <expected>
#include <span>
#include <string>
#include <string_view>

// A command line's grammar as data: one command level, its arguments and its subcommands.
namespace quelp::cli {

// Judges one value of an option: success, or the message that says why the value is refused.
using Validator = std::expected<void, std::string> (*)(std::string_view value);

enum class ArgumentKind { positional, option, flag };

struct Argument {
    // The key under which the parsed value is looked up.
    std::string_view name = {};
    ArgumentKind kind = ArgumentKind::flag;
    // Options and flags: the letter after "-" (0 for none) and the name after "--" (empty for
    // none). Positionals take their position from their place among the level's positionals.
    char short_name = 0;
    std::string_view long_name = {};
    // Options: the name shown in angle brackets for the value.
    std::string_view value_name = {};
    bool required = false;
    // Positionals: whether it takes every remaining plain word instead of one.
    bool multiple = false;
    std::string_view help = {};
    Validator validator = nullptr;
};

// Behaviours that a level passes down to every level below it.
struct Settings {
    // A level given no argument at all shows its help as a usage error.
    bool help_when_empty = false;
    // Help lists entries in the order of declaration rather than alphabetically.
    bool declaration_order = false;
};

struct Command {
    std::string_view name = {};
    std::string_view version = {};
    std::string_view author = {};
    std::string_view about = {};
    // Replaces the generated usage line in help and in usage errors when not empty.
    std::string_view usage = {};
    std::span<const Argument> arguments = {};
    std::span<const Command> subcommands = {};
    Settings settings = {};
};

}  // namespace quelp::cli
