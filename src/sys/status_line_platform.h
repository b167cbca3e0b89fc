#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>

// What the status line (status_line.cpp) needs of the platform: a second thread, a wait on it
// that a stop ends at once, and the console that standard error writes to.
namespace quelp::sys {

// The waiting of the second thread.
class TickerWait {
  public:
    // Waits until `due` has passed since the thread began; true when a stop was asked for first,
    // which ends the wait at once.
    [[nodiscard]] virtual bool stopped_before(std::chrono::milliseconds due) = 0;

  protected:
    ~TickerWait() = default;
};

// What the second thread runs.
class TickerWork {
  public:
    virtual void run(TickerWait& wait) = 0;

  protected:
    ~TickerWork() = default;
};

// The second thread. Destroying it asks for a stop and waits for the thread to end.
class TickerThread {
  public:
    TickerThread() = default;
    TickerThread(const TickerThread&) = delete;
    TickerThread& operator=(const TickerThread&) = delete;
    virtual ~TickerThread() = default;
};

// Starts a second thread that runs `work`, which must outlive it; none when the system gives
// no thread.
[[nodiscard]] std::unique_ptr<TickerThread> start_ticker_thread(TickerWork& work);

[[nodiscard]] bool standard_error_is_console();

// The columns of the console that standard error writes to, where its lines wrap; read anew
// each time, as the user may resize it. None when the console does not say.
[[nodiscard]] std::optional<std::size_t> error_console_width();

}  // namespace quelp::sys
