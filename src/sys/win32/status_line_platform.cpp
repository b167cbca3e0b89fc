#include <windows.h>

#include "base/win32/handle.h"
#include "sys/status_line_platform.h"

namespace quelp::sys {
namespace {

// A thread, and a manual-reset event that asks it to stop. Its clock is GetTickCount64:
// the standard steady clock of this C++ library reads the wall clock on Windows, which the
// user or the time service may set back.
class Win32TickerThread final : public TickerThread, TickerWait {
  public:
    explicit Win32TickerThread(TickerWork& work) : work_(work) {
        stop_requested_.reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
        if (stop_requested_) {
            thread_.reset(::CreateThread(nullptr, 0, run, this, 0, nullptr));
        }
    }
    ~Win32TickerThread() override {
        if (thread_) {
            ::SetEvent(stop_requested_.get());
            ::WaitForSingleObject(thread_.get(), INFINITE);
        }
    }

    [[nodiscard]] bool started() const { return thread_ != nullptr; }

    bool stopped_before(std::chrono::milliseconds due) override {
        const ULONGLONG due_tick = start_ + static_cast<ULONGLONG>(due.count());
        const ULONGLONG now = ::GetTickCount64();
        const auto wait = static_cast<DWORD>(due_tick > now ? due_tick - now : 0);
        return ::WaitForSingleObject(stop_requested_.get(), wait) != WAIT_TIMEOUT;
    }

  private:
    static DWORD WINAPI run(void* parameter) {
        auto& self = *static_cast<Win32TickerThread*>(parameter);
        self.start_ = ::GetTickCount64();
        self.work_.run(self);
        return 0;
    }

    TickerWork& work_;
    ULONGLONG start_ = 0;  // written and read by the thread only
    UniqueHandle stop_requested_;
    UniqueHandle thread_;
};

}  // namespace

std::unique_ptr<TickerThread> start_ticker_thread(TickerWork& work) {
    auto thread = std::make_unique<Win32TickerThread>(work);
    if (!thread->started()) {
        return nullptr;
    }
    return thread;
}

bool standard_error_is_console() {
    DWORD mode = 0;
    return ::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

// The width of the console's screen buffer, where its lines wrap.
std::optional<std::size_t> error_console_width() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!::GetConsoleScreenBufferInfo(::GetStdHandle(STD_ERROR_HANDLE), &info) ||
        info.dwSize.X <= 0) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(info.dwSize.X);
}

}  // namespace quelp::sys
