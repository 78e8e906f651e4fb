/*
 * Writes one small shell script per name into a fresh temporary folder; each run of a script
 * appends a record to a shared log there, which runs() parses back into lists. path() puts the
 * folder ahead of the rest of PATH, so a lookup by name finds the scripts first. The folder and
 * everything in it go with the object, so it must outlive the programs that use that path.
 */
#include "recording_programs.hpp"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "kavro/platform/files.hpp"

namespace kavro::e2e {
namespace {

// One record a run, written with a single write so that concurrent runs do not mix:
// the fields are separated by 0x1f and the record ends with 0x1e.
std::string recorder(const std::filesystem::path& dir) {
  return "#!/bin/sh\n"
         "us=$(printf '\\037')\n"
         "rec=${0##*/}\n"
         "for a in \"$@\"; do rec=\"$rec$us$a\"; done\n"
         "printf '%s\\036' \"$rec\" >> '" + (dir / "log").string() + "'\n";
}

}  // namespace

RecordingPrograms::RecordingPrograms(const std::vector<std::string>& names) {
  std::string pattern = (std::filesystem::temp_directory_path() / "kavro-programs.XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder for the stand-ins");
  dir_ = pattern;
  set_which_status(0);
  for (const auto& name : names) {
    std::ofstream script(dir_ / name);
    script << recorder(dir_);
    // The status is read at each run, so set_which_status takes effect without rewriting the
    // script.
    if (name == "which") script << "exit $(cat '" << (dir_ / "which-status").string() << "')\n";
    script.close();
    std::filesystem::permissions(dir_ / name, std::filesystem::perms::owner_all);
  }
}

RecordingPrograms::~RecordingPrograms() {
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

std::string RecordingPrograms::path() const {
  const char* rest = std::getenv("PATH");
  return dir_.string() + ":" + (rest ? rest : "/usr/bin:/bin");
}

void RecordingPrograms::set_which_status(int status) {
  std::ofstream(dir_ / "which-status") << status << "\n";
}

std::vector<std::vector<std::string>> RecordingPrograms::runs() const {
  const std::string log = platform::read_file(dir_ / "log").value_or("");
  std::vector<std::vector<std::string>> runs;
  std::size_t start = 0;
  // Only records closed by 0x1e are returned; an unfinished tail is left for a later call.
  for (std::size_t end; (end = log.find('\x1e', start)) != std::string::npos; start = end + 1) {
    std::vector<std::string> fields;
    std::string record = log.substr(start, end - start);
    std::size_t from = 0;
    for (std::size_t cut; (cut = record.find('\x1f', from)) != std::string::npos; from = cut + 1) {
      fields.push_back(record.substr(from, cut - from));
    }
    // The last field has no separator after it. A run without arguments gives just the name, and
    // an empty last argument is kept as an empty string.
    fields.push_back(record.substr(from));
    runs.push_back(std::move(fields));
  }
  return runs;
}

std::vector<std::vector<std::string>> RecordingPrograms::wait_for_runs(std::size_t count) const {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  auto seen = runs();
  while (seen.size() < count && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    seen = runs();
  }
  return seen;
}

}  // namespace kavro::e2e
