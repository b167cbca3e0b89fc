#include "sys/status_line.h"

#include <cstdint>

#include "sys/console.h"
#include "sys/status_line_platform.h"
#include "sys/status_text.h"

namespace quelp::sys {

// The line is written from a second thread, so that the call it shows the time of goes on
// undisturbed on the first. Each second is counted from the start, not from the last write: a
// write that a slow console holds up does not make the seconds drift. A stop ends the wait at
// once, so that the owner is never held up by up to a second when the call ends.
struct StatusLine::Ticker final : TickerWork {
    explicit Ticker(std::string text) : label(std::move(text)) {}

    void run(TickerWait& wait) override {
        for (std::uint64_t seconds = 1;; ++seconds) {
            if (wait.stopped_before(std::chrono::seconds(seconds))) {
                return;
            }
            const auto width = error_console_width();
            const std::string text = status_text(label, seconds, width);
            write_text(Stream::error, status_rewrite(shown, text, width));
            shown = text;
        }
    }

    std::string label;
    std::string shown;  // the line last written; read by the owner once the thread has ended
    std::unique_ptr<TickerThread> thread;
};

StatusLine::StatusLine(std::string label) {
    if (!standard_error_is_console()) {
        return;
    }
    auto ticker = std::make_unique<Ticker>(std::move(label));
    ticker->thread = start_ticker_thread(*ticker);
    if (ticker->thread) {
        ticker_ = std::move(ticker);
    }
}

StatusLine::~StatusLine() {
    if (!ticker_) {
        return;
    }
    ticker_->thread.reset();
    if (!ticker_->shown.empty()) {
        write_text(Stream::error, status_erasure(ticker_->shown, error_console_width()));
    }
}

}  // namespace quelp::sys
