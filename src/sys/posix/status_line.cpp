#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "sys/console.h"
#include "sys/status_line.h"
#include "sys/status_text.h"

namespace quelp::sys {
namespace {

// The columns of the terminal that standard error shows on, read anew each time: the user may
// resize it. None when it does not say.
std::optional<std::size_t> error_terminal_width() {
    winsize size{};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) {
        return std::nullopt;
    }
    return size.ws_col;
}

}  // namespace

struct StatusLine::Ticker {
    std::string label;
    std::mutex mutex;
    std::condition_variable stop_signal;
    bool stop_requested = false;  // guarded by `mutex`
    std::string shown;  // the line last written; read by the owner once the thread has ended
    std::thread thread;

    // Each second, counted from the start so that slow writes do not make it drift, the line
    // with the time so far; until a stop is requested, which ends the wait at once.
    void run() {
        const auto start = std::chrono::steady_clock::now();
        std::unique_lock lock(mutex);
        for (std::uint64_t seconds = 1;; ++seconds) {
            const auto due = start + std::chrono::seconds(seconds);
            if (stop_signal.wait_until(lock, due, [this] { return stop_requested; })) {
                return;
            }
            const auto width = error_terminal_width();
            const std::string text = status_text(label, seconds, width);
            write_text(Stream::error, status_rewrite(shown, text, width));
            shown = text;
        }
    }
};

StatusLine::StatusLine(std::string label) {
    if (::isatty(STDERR_FILENO) == 0) {
        return;
    }
    auto ticker = std::make_unique<Ticker>();
    ticker->label = std::move(label);
    try {
        ticker->thread = std::thread(&Ticker::run, ticker.get());
    } catch (const std::system_error&) {
        return;  // no thread, no status line: the call itself goes on as ever
    }
    ticker_ = std::move(ticker);
}

StatusLine::~StatusLine() {
    if (!ticker_) {
        return;
    }
    {
        const std::lock_guard lock(ticker_->mutex);
        ticker_->stop_requested = true;
    }
    ticker_->stop_signal.notify_one();
    ticker_->thread.join();
    if (!ticker_->shown.empty()) {
        write_text(Stream::error, status_erasure(ticker_->shown, error_terminal_width()));
    }
}

}  // namespace quelp::sys
