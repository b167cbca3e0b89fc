#include <windows.h>

#include <cstdint>

#include "sys/console.h"
#include "sys/status_line.h"
#include "sys/status_text.h"
#include "sys/win32/handle.h"

namespace quelp::sys {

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
            ticker.shown = status_rewrite(ticker.label, seconds);
            write_text(Stream::error, ticker.shown);
        }
    }
};

namespace {

bool standard_error_is_console() {
    DWORD mode = 0;
    return ::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

}  // namespace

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
        write_text(Stream::error, status_erasure(ticker_->shown));
    }
}

}  // namespace quelp::sys
