#pragma once
// Runs a table of page calls in a real window and compares every reply with the table.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kavro/fw/application.hpp"

namespace kavro::fw::testing {

// One call from the page. `expected` is ok(value), err(text), any_id() (a positive integer),
// err_prefix(text), ok_like(example) or ok_subset(example); "@name" in an expected error text, or as an expected string value,
// stands for the value that the row with that `save` name got.
struct PageCall {
  std::string cmd;
  Json args = Json::object();
  Json expected;
  std::string save = {};
};

inline Json ok(Json value) { return Json{{"ok", true}, {"value", std::move(value)}}; }
inline Json err(std::string text) { return Json{{"ok", false}, {"error", std::move(text)}}; }
inline Json any_id() { return Json{{"ok", true}, {"any", "id"}}; }
inline Json err_prefix(std::string text) { return Json{{"ok", false}, {"prefix", std::move(text)}}; }
// ok_like: a value of the example's shape (the same keys and JSON types, any numbers);
// ok_subset: the example's keys with the example's values, other keys ignored.
inline Json ok_like(Json example) { return Json{{"ok", true}, {"like", std::move(example)}}; }
inline Json ok_subset(Json example) { return Json{{"ok", true}, {"subset", std::move(example)}}; }

// Extra commands of the test's own, answered beside "cases" and "report".
using ExtraCommands = std::function<bool(CommandCall&)>;

// Opens the window "main" on `page` and returns what the page hands to the command "report"
// (null when it never reported); `extra` answers the page's other commands.
Json run_page(std::string page, ExtraCommands extra);

// Runs the program `xdotool` with `arguments`, for real input on the test's X display.
bool run_xdotool(const std::vector<std::string>& arguments);

// Opens the window "main" on the call table page, runs `calls` there and returns the replies
// (an empty array when the page never reported).
Json run_page_calls(const std::vector<PageCall>& calls, ExtraCommands extra = {});

// Checks every reply against its row; the rows are named by their index and command.
void expect_replies(const std::vector<PageCall>& calls, const Json& replies);

}  // namespace kavro::fw::testing
