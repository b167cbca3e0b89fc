#include "cli/dispatch.h"
#include "sys/command_line.h"

int main() {
    return quelp::cli::run(quelp::sys::command_line_words(), quelp::sys::system_loader());
}
