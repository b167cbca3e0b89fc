#pragma once

#include <memory>
#include <string>

namespace quelp::sys {

// A sign of life during a call that can take minutes. When standard error is a console, a
// second thread shows there, once a second has passed, "{label} {m:ss}" with the time since
// construction, rewritten in place each second. The destructor stops and joins that thread and
// erases what it showed, so that the next text starts on a clean line. When standard error is
// no console, or the thread cannot be had, nothing is shown: the output stays as it would be
// without a status line.
class StatusLine {
  public:
    explicit StatusLine(std::string label);
    StatusLine(const StatusLine&) = delete;
    StatusLine& operator=(const StatusLine&) = delete;
    ~StatusLine();

  private:
    // The thread and what it shares with this owner.
    struct Ticker;
    std::unique_ptr<Ticker> ticker_;  // none when nothing is shown
};

}  // namespace quelp::sys
