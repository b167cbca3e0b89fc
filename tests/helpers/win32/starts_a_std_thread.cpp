// Starts a second thread with std::thread and waits for it: in the posix thread model, the C++
// library builds its threads on winpthreads, so this program imports what winpthreads does.
#include <thread>

int main() {
    int status = 1;
    std::thread([&status] { status = 0; }).join();
    return status;
}
