/*
 * Drives a page inside a running application and checks what comes back from it. run_page_calls
 * turns the rows into JSON, hands them over when the page asks for "cases" and takes the replies
 * out of its report; run_page beneath it runs the application and requests the exit once "report"
 * arrives. expect_replies then walks rows and replies in step and carries values saved by earlier
 * rows into later expectations, so both lists must keep the same order.
 */
#include "call_table.hpp"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "test_app.hpp"
#include "test_pages.hpp"

namespace kavro::fw::testing {

// Both lambdas borrow locals of this frame, so neither may be called after run_app returns.
Json run_page(std::string page, ExtraCommands extra) {
  Json report;
  int code = run_app(
      [&page](Application& app) -> kavro::expected<void, std::string> {
        WindowOptions options;
        options.label = "main";
        options.address = LocalPage{std::move(page)};
        options.title = "Call table";
        auto window = app.create_window(std::move(options));
        if (!window) return kavro::unexpected(window.error().text);
        return {};
      },
      [&](CommandCall&& call) -> bool {
        if (call.name() == "report") {
          report = *call.args().raw();
          call.resolve(nullptr);
          call.app().request_exit(0);
          return true;
        }
        // Calling an empty std::function would throw, so `extra` is tested first; false means that
        // nobody here answered the command.
        return extra && extra(call);
      });
  EXPECT_EQ(code, 0) << "the page did not report before the watchdog";
  return report;
}

bool run_xdotool(const std::vector<std::string>& arguments) {
  // Made before the fork: the child of a threaded process may not allocate.
  std::vector<const char*> argv{"xdotool"};
  // argv borrows these characters, so `arguments` must stay unchanged until the child has called
  // execvp.
  for (const auto& argument : arguments) argv.push_back(argument.c_str());
  argv.push_back(nullptr);
  pid_t child = fork();
  if (child == 0) {
    execvp("xdotool", const_cast<char* const*>(argv.data()));
    // Reached only if execvp fails. _exit skips the exit handlers and stdio buffers copied from
    // the parent, and 127 makes the parent return false.
    _exit(127);
  }
  if (child < 0) return false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      // SIGKILL does not reap the child; this blocking wait does, so no zombie stays behind.
      waitpid(child, &status, 0);
      ADD_FAILURE() << "xdotool did not finish within 20 s";
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

Json run_page_calls(const std::vector<PageCall>& calls, ExtraCommands extra) {
  Json table = Json::array();
  for (const auto& call : calls) {
    table.push_back(Json{{"cmd", call.cmd}, {"args", call.args}, {"save", call.save}});
  }
  Json report = run_page("call_table.html", [&](CommandCall& call) {
    if (call.name() == "cases") {
      call.resolve(table);
      return true;
    }
    return extra && extra(call);
  });
  // A null report becomes an empty array, which expect_replies then catches by its size.
  return report.is_object() && report.contains("results") ? report["results"] : Json::array();
}

namespace {

// With 7 saved as "raw", "resource id @raw not found" becomes "resource id 7 not found". The
// search resumes behind the inserted text, so a value holding its own marker cannot loop.
std::string substitute(std::string text, const std::map<std::string, Json>& saved) {
  for (const auto& [name, value] : saved) {
    std::string marker = "@" + name;
    std::string shown = value.is_string() ? value.get<std::string>() : value.dump();
    for (auto at = text.find(marker); at != std::string::npos; at = text.find(marker, at + shown.size())) {
      text.replace(at, marker.size(), shown);
    }
  }
  return text;
}

// Keys that only `value` has are ignored, but arrays must agree in length. {"w":1} is like
// {"w":9,"h":2}; with exact_scalars it is not, as 1 differs from 9.
bool alike(const Json& example, const Json& value, bool exact_scalars) {
  if (example.is_object()) {
    if (!value.is_object()) return false;
    for (const auto& [key, item] : example.items()) {
      if (!value.contains(key) || !alike(item, value[key], exact_scalars)) return false;
    }
    return true;
  }
  if (example.is_array()) {
    if (!value.is_array() || value.size() != example.size()) return false;
    for (std::size_t i = 0; i < example.size(); ++i) {
      if (!alike(example[i], value[i], exact_scalars)) return false;
    }
    return true;
  }
  if (exact_scalars) return example == value;
  // JSON integers, unsigned integers and floats are separate types, so comparing types alone would
  // tell 5 from 1.5.
  if (example.is_number()) return value.is_number();
  return example.type() == value.type();
}

// Every string "@name" in an expected value becomes the saved value.
Json substitute_values(const Json& value, const std::map<std::string, Json>& saved) {
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    if (text.starts_with("@")) {
      auto found = saved.find(text.substr(1));
      // The saved value keeps its JSON type: "@raw" becomes the number 7, not the text "7".
      if (found != saved.end()) return found->second;
    }
    return value;
  }
  Json out = value;
  if (value.is_array()) {
    for (auto& item : out) item = substitute_values(item, saved);
  } else if (value.is_object()) {
    for (auto& [key, item] : out.items()) item = substitute_values(item, saved);
  }
  return out;
}

}  // namespace

void expect_replies(const std::vector<PageCall>& calls, const Json& replies) {
  ASSERT_EQ(replies.size(), calls.size());
  std::map<std::string, Json> saved;
  for (std::size_t i = 0; i < calls.size(); ++i) {
    const PageCall& call = calls[i];
    const Json& reply = replies[i];
    const Json& want = call.expected;
    std::string row = "row " + std::to_string(i) + ": " + call.cmd + " " + call.args.dump().substr(0, 200);
    if (want.contains("like") || want.contains("subset")) {
      bool exact = want.contains("subset");
      const Json& example = exact ? want["subset"] : want["like"];
      // "ok" is tested first because a const Json may not be indexed with a key it lacks.
      EXPECT_TRUE(reply.value("ok", false) && alike(example, reply["value"], exact))
          << row << "\n  want " << (exact ? "values of " : "the shape of ") << example.dump()
          << "\n  got " << reply.dump().substr(0, 300);
    } else if (want.contains("any")) {
      EXPECT_TRUE(reply.value("ok", false) && reply["value"].is_number_unsigned() && reply["value"] > 0)
          << row << "\n  got " << reply.dump().substr(0, 300);
    } else if (want.contains("prefix")) {
      std::string prefix = substitute(want["prefix"].get<std::string>(), saved);
      EXPECT_TRUE(!reply.value("ok", true) && reply["error"].is_string() &&
                  reply["error"].get<std::string>().starts_with(prefix))
          << row << "\n  want an error starting " << prefix << "\n  got " << reply.dump().substr(0, 300);
    } else if (!want.value("ok", true) && want["error"].is_string()) {
      EXPECT_EQ(reply, err(substitute(want["error"].get<std::string>(), saved))) << row;
    } else {
      Json wanted = substitute_values(want, saved);
      EXPECT_TRUE(reply == wanted) << row << "\n  want " << wanted.dump().substr(0, 300) << "\n  got "
                                 << reply.dump().substr(0, 300);
    }
    // Saving comes after the check, so a row can refer only to earlier rows. A failed call saves
    // nothing.
    if (!call.save.empty() && reply.value("ok", false)) saved[call.save] = reply["value"];
  }
}

}  // namespace kavro::fw::testing
