#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The texts of a status line: one line on a console, rewritten in place and erased at the end.
namespace quelp::sys {

// The status line "{label} {m}:{ss}": the minutes without padding, however many there are, and
// the seconds in two digits. Each control character of the label (U+0000 to U+001F, U+007F to
// U+009F) is shown as a TOML basic string writes it (\b \t \n \f \r, else \u00XX): a tab or
// a line feed would move the cursor beyond what the erasure covers. On a console `console_width`
// columns wide it keeps off the last column, where a line may wrap onto a second row that a
// carriage return cannot reach: the label is cut at its end as far as needed, never within a
// character, and when not even the time and the label's first character fit, the line is empty.
// Without a width it is whole.
std::string status_text(std::string_view label, std::uint64_t elapsed_seconds,
                        std::optional<std::size_t> console_width);

// What shows `text` in place of the line `shown`: a carriage return and the text, after an
// erasure of the old line when the new one takes fewer columns; nothing when both are empty.
std::string status_rewrite(std::string_view shown, std::string_view text,
                           std::optional<std::size_t> console_width);

// An upper bound of the columns that a console takes to show the UTF-8 `text`, never fewer than
// it takes: none for a control character such as a carriage return, two for each character from
// U+1100 on, where the wide characters begin, one for every other.
std::size_t console_columns_at_most(std::string_view text);

// What takes the status line `shown` off the console again: a carriage return, blanks over
// every column it took, a carriage return. On a console `console_width` columns wide, which may
// have been narrowed since the line was shown, the blanks keep off its last column, so that
// they stay on one row.
std::string status_erasure(std::string_view shown, std::optional<std::size_t> console_width);

}  // namespace quelp::sys
