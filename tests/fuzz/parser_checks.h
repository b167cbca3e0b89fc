#pragma once

#include <expected>
#include <span>

#include "cli/parsed_args.h"
#include "commands/requests.h"
#include "outcome.h"
#include "sys/command_line.h"

// How quelp's parser may end a command line: with one of the five subcommands and its name, or
// with one of its defined texts. A violation is shown with the words and the text, then the
// process aborts, so that libFuzzer keeps the input.
namespace quelp::fuzz {

using ParseResult = std::expected<cli::ParsedArgs, Outcome>;

void check_parse_result(std::span<const sys::CommandLineWord> words, const ParseResult& result);

// The request that quelp's grammar reads from the same words agrees with the parse: the same
// outcome where the parse ended, else the chosen subcommand's request with the values given.
void check_request(std::span<const sys::CommandLineWord> words, const ParseResult& parsed,
                   const std::expected<commands::Request, Outcome>& request);

}  // namespace quelp::fuzz
