#include <windows.h>

#include <cstdint>
#include <optional>

#include "sys/console.h"
#include "sys/status_line.h"
#include "sys/status_text.h"
#include "sys/win32/handle.h"

namespace quelp::sys {
namespace {

bool standard_error_is_console() {
    DWORD mode = 0;
    return ::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

// The columns of the console's screen buffer that standard error writes to, where its lines
// wrap; read anew each time, as the user may resize it. None when the console does not say.
std::optional<std::size_t> error_console_width() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!::GetConsoleScreenBufferInfo(::GetStdHandle(STD_ERROR_HANDLE), &info) ||
        info.dwSize.X <= 0) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(info.dwSize.X);
}

}  // namespace

struct StatusLine::Ticker {
    std::string label;
    UniqueHandle stop_requested;  // a manual-reset event
    UniqueHandle thread;
    std::string shown;  // the line last written; read by the owner once the thread has ended

    // Each second, counted from the start so that slow writes do not make it drift, the line
    // with the time so far; until the stop event, which ends the wait at once.
    static DWORD WINAPI run(void* parameter) {
        Ticker& ticker = *static_cast<Ticker*>(parameter);
        const ULONGLONG start = ::GetTickCount64();
        for (std::uint64_t seconds = 1;; ++seconds) {
            const ULONGLONG due = start + seconds * 1000;
            const ULONGLONG now = ::GetTickCount64();
            const auto wait = static_cast<DWORD>(due > now ? due - now : 0);
            if (::WaitForSingleObject(ticker.stop_requested.get(), wait) != WAIT_TIMEOUT) {
                return 0;
            }
            const auto width = error_console_width();
            const std::string text = status_text(ticker.label, seconds, width);
            write_text(Stream::error, status_rewrite(ticker.shown, text, width));
            ticker.shown = text;
        }
    }
};

StatusLine::StatusLine(std::string label) {
    if (!standard_error_is_console()) {
        return;
    }
    auto ticker = std::make_unique<Ticker>();
    ticker->label = std::move(label);
    ticker->stop_requested.reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!ticker->stop_requested) {
        return;
    }
    ticker->thread.reset(::CreateThread(nullptr, 0, Ticker::run, ticker.get(), 0, nullptr));
    if (ticker->thread) {
        ticker_ = std::move(ticker);
    }
}

StatusLine::~StatusLine() {
    if (!ticker_) {
        return;
    }
    ::SetEvent(ticker_->stop_requested.get());
    ::WaitForSingleObject(ticker_->thread.get(), INFINITE);
    if (!ticker_->shown.empty()) {
        write_text(Stream::error, status_erasure(ticker_->shown, error_console_width()));
    }
}

}  // namespace quelp::sys
