#pragma once

#include <string>
#include <string_view>

// The encoding of every text in registry.txt and calls.log: each byte outside printable ASCII,
// and '%' itself, is written %XX, so that any byte string survives a line-based file.
namespace quelp::sim {

std::string percent_encode(std::string_view bytes);

// The bytes that `text` encodes; a '%' not followed by two hexadecimal digits stands for itself.
std::string percent_decode(std::string_view text);

}  // namespace quelp::sim
