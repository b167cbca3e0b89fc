#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command.h"
#include "sys/command_line_word.h"

namespace quelp::cli {

// What the parser hands back for one command level: the arguments given with their values and,
// at a level with subcommands, the chosen subcommand with its own parsed arguments.
class ParsedArgs {
  public:
    struct Entry {
        const Argument* argument;
        int occurrences = 0;
        // In the order given; each keeps whether its word was valid Unicode.
        std::vector<sys::CommandLineWord> values = {};
    };

    // The first value of the argument `name`, or none when it was not given or has no value.
    std::optional<std::string_view> value(std::string_view name) const;
    // Whether the argument `name` was given at least once.
    bool has(std::string_view name) const;

    // The chosen subcommand's name, empty when none was chosen.
    const std::string& subcommand_name() const { return subcommand_name_; }
    // The chosen subcommand's parsed arguments, or nullptr.
    const ParsedArgs* subcommand() const { return subcommand_.get(); }

    // The arguments given, in the order of their first occurrence.
    std::span<const Entry> entries() const { return entries_; }

    void add_occurrence(const Argument& argument);
    void add_value(const Argument& argument, sys::CommandLineWord value);
    void set_subcommand(std::string_view name, ParsedArgs arguments);

  private:
    const Entry* find(std::string_view name) const;
    Entry& entry_for(const Argument& argument);

    std::vector<Entry> entries_;
    std::string subcommand_name_;
    std::unique_ptr<ParsedArgs> subcommand_;
};

}  // namespace quelp::cli
