#pragma once
// Joining an argument list into one Windows command line.
#include <string>
#include <string_view>
#include <vector>

namespace kavro::platform::win {

// One argument as the C run-time and CommandLineToArgvW read it back unchanged: an empty
// argument, or one holding a blank, a tab or a quote, is enclosed in double quotes, with
// backslashes doubled where they come before a quote. Arguments holding a character that
// cmd treats as an operator are quoted too, so that a path such as "A&B\setup.exe" stays
// one file name when cmd is the program; quoting never changes what other programs read.
std::wstring quote_argument(std::wstring_view arg);

std::wstring join_command_line(std::wstring_view program, const std::vector<std::string>& args);

}  // namespace kavro::platform::win
