/*
 * Narrows the library search before the loader is handed out, then returns the run's status.
 */
#include "app/run.h"
#include "sys/command_line.h"
#include "sys/host.h"
#include "sys/library.h"

int main() {
    quelp::sys::search_system_folder_only();
    return quelp::app::run(quelp::sys::command_line_words(), quelp::sys::system_loader(),
                           quelp::sys::system_host());
}
