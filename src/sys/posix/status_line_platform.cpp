#include <sys/ioctl.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "sys/status_line_platform.h"

namespace quelp::sys {
namespace {

class PosixTickerThread final : public TickerThread, TickerWait {
  public:
    explicit PosixTickerThread(TickerWork& work)
        : thread_([this, &work] {
              start_ = std::chrono::steady_clock::now();
              work.run(*this);
          }) {}
    ~PosixTickerThread() override {
        {
            const std::lock_guard lock(mutex_);
            stop_requested_ = true;
        }
        stop_signal_.notify_one();
        thread_.join();
    }

    bool stopped_before(std::chrono::milliseconds due) override {
        std::unique_lock lock(mutex_);
        return stop_signal_.wait_until(lock, start_ + due, [this] { return stop_requested_; });
    }

  private:
    std::mutex mutex_;
    std::condition_variable stop_signal_;
    bool stop_requested_ = false;                  // guarded by `mutex_`
    std::chrono::steady_clock::time_point start_;  // written and read by the thread only
    std::thread thread_;                           // last: it starts once the rest is ready
};

}  // namespace

std::unique_ptr<TickerThread> start_ticker_thread(TickerWork& work) {
    try {
        return std::make_unique<PosixTickerThread>(work);
    } catch (const std::system_error&) {
        return nullptr;  // no thread, no status line: the call itself goes on as ever
    }
}

bool standard_error_is_console() {
    return ::isatty(STDERR_FILENO) != 0;
}

// The columns of the terminal that standard error shows on.
std::optional<std::size_t> error_console_width() {
    winsize size{};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) {
        return std::nullopt;
    }
    return size.ws_col;
}

}  // namespace quelp::sys
