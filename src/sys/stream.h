#pragma once

namespace quelp::sys {

// The standard stream that a text is written to.
enum class Stream { output, error };

}  // namespace quelp::sys
