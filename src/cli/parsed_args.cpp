#include "cli/parsed_args.h"

#include <algorithm>
#include <utility>

namespace quelp::cli {

std::optional<std::string_view> ParsedArgs::value(std::string_view name) const {
    const Entry* entry = find(name);
    // An option met without a value has an entry but no values, so has() is true while this gives
    // none.
    if (entry == nullptr || entry->values.empty()) {
        return std::nullopt;
    }
    return entry->values.front().text;
}

bool ParsedArgs::has(std::string_view name) const {
    return find(name) != nullptr;
}

void ParsedArgs::add_occurrence(const Argument& argument) {
    ++entry_for(argument).occurrences;
}

void ParsedArgs::add_value(const Argument& argument, sys::CommandLineWord value) {
    entry_for(argument).values.push_back(std::move(value));
}

void ParsedArgs::set_subcommand(std::string_view name, ParsedArgs arguments) {
    subcommand_name_ = name;
    subcommand_ = std::make_unique<ParsedArgs>(std::move(arguments));
}

const ParsedArgs::Entry* ParsedArgs::find(std::string_view name) const {
    const auto entry =
        std::ranges::find(entries_, name, [](const Entry& each) { return each.argument->name; });
    return entry == entries_.end() ? nullptr : &*entry;
}

ParsedArgs::Entry& ParsedArgs::entry_for(const Argument& argument) {
    const auto entry = std::ranges::find(entries_, &argument, &Entry::argument);
    if (entry != entries_.end()) {
        return *entry;
    }
    // The reference lasts only until the next entry is added, which may move the list.
    return entries_.emplace_back(Entry{.argument = &argument});
}

}  // namespace quelp::cli
