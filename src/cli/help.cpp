#include "cli/help.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "cli/display_width.h"
#include "cli/insertion_sort.h"

namespace quelp::cli {
namespace {

// The columns of a help line: no text is laid out wider.
constexpr std::size_t line_width = 120;
// An entry's line: the indent, the entry's label, the gap, then its help text, which starts in
// one column for the whole section. A flag's or option's label starts with its letter ("-h, "),
// or blanks as wide when it has none, before its long form.
constexpr std::string_view entry_indent = "    ";
constexpr std::size_t letter_width = 4;
constexpr std::size_t gap_before_help = 4;
// A section counts its entries at least this wide.
constexpr std::size_t narrowest_entries = 2;
// Where a section's help texts start, after its widest long form or name.
constexpr std::size_t switch_help_offset = entry_indent.size() + letter_width + gap_before_help;
constexpr std::size_t name_help_offset = entry_indent.size() + gap_before_help;
// A help text too wide for the rest of its line goes to a line of its own, indented this far,
// when what stands before it takes more than `next_line_share` of the line.
constexpr std::size_t next_line_indent = 12;
constexpr float next_line_share = 0.40f;
constexpr std::string_view line_break = "{n}";

struct HelpEntry {
    // What stands before the help text, without the entry's indent.
    std::string label;
    std::string_view help;
};

struct Section {
    std::string_view title;
    std::vector<HelpEntry> entries;
    // The widest display form among the entries (at least `narrowest_entries`).
    std::size_t widest;
    // Where the help texts start, and where their continuation lines are indented to.
    std::size_t help_column;
};

// Calls `visit` with each part of `text` between its "{n}" line breaks.
template <typename Visit>
void for_each_paragraph(std::string_view text, Visit visit) {
    while (true) {
        const std::size_t at = text.find(line_break);
        visit(text.substr(0, at));
        if (at == std::string_view::npos) {
            return;
        }
        text.remove_prefix(at + line_break.size());
    }
}

std::size_t widest_paragraph(std::string_view text) {
    std::size_t widest = 0;
    for_each_paragraph(text, [&](std::string_view paragraph) {
        widest = std::max(widest, display_width(paragraph));
    });
    return widest;
}

void append_line_break(std::string& text, std::size_t indent) {
    text += '\n';
    text.append(indent, ' ');
}

// Breaks `paragraph` at blanks into lines of at most `limit` columns; a word wider than that
// keeps a line of its own.
void append_wrapped(std::string& text, std::string_view paragraph, std::size_t limit,
                    std::size_t indent) {
    std::size_t width = 0;
    bool line_has_word = false;
    for (std::size_t start = 0; start <= paragraph.size();) {
        const std::size_t end = std::min(paragraph.find(' ', start), paragraph.size());
        const std::string_view word = paragraph.substr(start, end - start);
        const std::size_t word_width = display_width(word);
        if (line_has_word && width + 1 + word_width > limit) {
            append_line_break(text, indent);
            width = 0;
        } else if (line_has_word) {
            text += ' ';
            ++width;
        }
        text += word;
        width += word_width;
        line_has_word = true;
        start = end + 1;
    }
}

// The text with each "{n}" turned into a line break and, given a limit, wrapped to it; every
// line after the first indented by `indent` blanks.
std::string laid_out(std::string_view text, std::optional<std::size_t> limit, std::size_t indent) {
    std::string result;
    bool first = true;
    for_each_paragraph(text, [&](std::string_view paragraph) {
        if (!first) {
            append_line_break(result, indent);
        }
        first = false;
        if (limit) {
            append_wrapped(result, paragraph, *limit, indent);
        } else {
            result += paragraph;
        }
    });
    return result;
}

// A text of its own line: the author line or the about text.
std::string laid_out_line(std::string_view text) {
    const bool too_wide = widest_paragraph(text) >= line_width;
    return laid_out(text, too_wide ? std::optional(line_width) : std::nullopt, 0) + "\n";
}

std::string entry_text(const HelpEntry& entry, const Section& section) {
    std::string text = std::string(entry_indent) + entry.label;
    // Whether a help text moves or wraps is judged by the columns that a flag or option entry of
    // the section takes before its help, whatever kind of entry it is.
    const std::size_t taken = section.widest + switch_help_offset;
    const std::size_t help_width = widest_paragraph(entry.help);
    const bool on_next_line =
        static_cast<float>(taken) / static_cast<float>(line_width) > next_line_share &&
        help_width + taken > line_width;
    if (on_next_line) {
        const bool wrapped = next_line_indent + help_width >= line_width;
        text += "\n" + std::string(next_line_indent, ' ');
        text += laid_out(entry.help,
                         wrapped ? std::optional(line_width - next_line_indent) : std::nullopt,
                         next_line_indent);
        return wrapped ? text : text + "\n";
    }
    text += std::string(section.help_column - display_width(text), ' ');
    const bool wrapped = taken + help_width >= line_width;
    text += laid_out(entry.help, wrapped ? std::optional(line_width - taken) : std::nullopt,
                     section.help_column);
    return text;
}

std::string switch_label(const Argument& argument) {
    std::string label = argument.short_name != 0 ? std::string{'-', argument.short_name}
                                                 : std::string(letter_width, ' ');
    if (!argument.long_name.empty()) {
        label += argument.short_name != 0 ? ", --" : "--";
        label += argument.long_name;
    }
    if (argument.kind == ArgumentKind::option) {
        label += " <" + std::string(argument.value_name) + ">";
    }
    return label;
}

// What an entry sorts by when the level does not keep declaration order.
std::string_view sort_name(const Argument* argument) {
    return argument->long_name.empty() ? std::string_view(&argument->short_name, 1)
                                       : argument->long_name;
}

Section switch_section(std::string_view title, std::vector<const Argument*> arguments,
                       const Level& level) {
    if (!level.settings.declaration_order) {
        insertion_sort(arguments, sort_name);
    }
    Section section{.title = title, .entries = {}, .widest = narrowest_entries, .help_column = 0};
    for (const Argument* argument : arguments) {
        section.entries.push_back({switch_label(*argument), argument->help});
        const bool counts = argument->kind == ArgumentKind::option || !argument->long_name.empty();
        if (counts) {
            section.widest = std::max(section.widest, display_width(display_form(*argument)));
        }
    }
    section.help_column = section.widest + switch_help_offset;
    return section;
}

// Positionals and subcommands: a name and its text.
Section named_section(std::string_view title, std::vector<HelpEntry> entries) {
    Section section{.title = title,
                    .entries = std::move(entries),
                    .widest = narrowest_entries,
                    .help_column = 0};
    for (const HelpEntry& entry : section.entries) {
        section.widest = std::max(section.widest, display_width(entry.label));
    }
    section.help_column = section.widest + name_help_offset;
    return section;
}

Section positional_section(const Level& level) {
    std::vector<HelpEntry> entries;
    for (const Argument* positional : positionals(level)) {
        entries.push_back({display_form(*positional), positional->help});
    }
    return named_section("ARGS:", std::move(entries));
}

Section subcommand_section(const Level& level) {
    std::vector<const Command*> listed = subcommands(level);
    if (!level.settings.declaration_order) {
        insertion_sort(listed, &Command::name);
    }
    std::vector<HelpEntry> entries;
    entries.reserve(listed.size());
    for (const Command* subcommand : listed) {
        entries.push_back({std::string(subcommand->name), subcommand->about});
    }
    return named_section("SUBCOMMANDS:", std::move(entries));
}

std::string section_text(const Section& section) {
    std::string text = "\n" + std::string(section.title) + "\n";
    for (const HelpEntry& entry : section.entries) {
        text += entry_text(entry, section) + "\n";
    }
    return text;
}

}  // namespace

std::string help_text(const Level& level) {
    // The help opens with the level's version line.
    std::string text = version_line(level);
    if (!level.command->author.empty()) {
        text += laid_out_line(level.command->author);
    }
    if (!level.command->about.empty()) {
        text += laid_out_line(level.command->about);
    }
    text += "\nUSAGE:\n" + std::string(entry_indent) + usage_line(level, ParsedArgs{}) + "\n";
    const Section sections[] = {
        switch_section("FLAGS:", flags(level), level),
        switch_section("OPTIONS:", options(level), level),
        positional_section(level),
        subcommand_section(level),
    };
    for (const Section& section : sections) {
        if (!section.entries.empty()) {
            text += section_text(section);
        }
    }
    return text;
}

std::string version_line(const Level& level) {
    return header_name(level) + " " + std::string(level.command->version) + "\n";
}

}  // namespace quelp::cli
