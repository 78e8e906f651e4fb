// Compares the parser with the URL class of the installed Node on every corpus line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corpus_line.hpp"
#include "kavro/url/url.hpp"

namespace {

using kavro::url::testing::CorpusLine;

struct PipeCloser {
  void operator()(FILE* f) const { pclose(f); }
};

std::optional<std::string> find_node() {
  std::vector<std::string> candidates;
  if (const char* path = std::getenv("PATH")) {
    std::string_view rest(path);
    while (!rest.empty()) {
      const std::size_t colon = rest.find(':');
      const std::string_view dir = rest.substr(0, colon);
      if (!dir.empty()) candidates.push_back(std::string(dir) + "/node");
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  }
  candidates.emplace_back("/usr/bin/node");
  candidates.emplace_back("/usr/bin/nodejs");
  for (const auto& candidate : candidates) {
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}

std::vector<std::string> corpus_lines() {
  std::ifstream in(KAVRO_URL_CORPUS);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

std::vector<nlohmann::json> node_answers(const std::string& node) {
  const std::string command = "'" + node + "' '" KAVRO_URL_NODE_SCRIPT "' '" KAVRO_URL_CORPUS "'";
  std::unique_ptr<FILE, PipeCloser> pipe(popen(command.c_str(), "r"));
  std::vector<nlohmann::json> answers;
  if (!pipe) return answers;
  std::string text;
  char chunk[4096];
  std::size_t n = 0;
  while ((n = std::fread(chunk, 1, sizeof chunk, pipe.get())) > 0) text.append(chunk, n);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) answers.push_back(nlohmann::json::parse(text.substr(start, end - start)));
    start = end + 1;
  }
  return answers;
}

nlohmann::json own_answer(const CorpusLine& line) {
  std::optional<kavro::url::Url> base;
  if (line.base) {
    auto parsed_base = kavro::url::parse(*line.base);
    if (!parsed_base) return {{"failure", true}};
    base = std::move(*parsed_base);
  }
  auto url = kavro::url::parse(line.input, base ? &*base : nullptr);
  if (!url) return {{"failure", true}};
  const auto port = url->port();
  const auto query = url->query();
  const auto fragment = url->fragment();
  return {
      {"href", url->href()},
      {"origin", url->origin()},
      {"protocol", std::string(url->scheme()) + ":"},
      {"username", url->username()},
      {"password", url->password()},
      {"hostname", url->host().value_or("")},
      {"port", port ? std::to_string(*port) : ""},
      {"pathname", url->path()},
      {"search", query && !query->empty() ? "?" + std::string(*query) : ""},
      {"hash", fragment && !fragment->empty() ? "#" + std::string(*fragment) : ""},
  };
}

TEST(NodeDifferential, EveryCorpusLineAgreesWithNode) {
  const auto node = find_node();
  if (!node) GTEST_SKIP() << "node is not installed";
  const auto lines = corpus_lines();
  ASSERT_GE(lines.size(), 300u) << "corpus missing or cut short: " KAVRO_URL_CORPUS;
  const auto answers = node_answers(*node);
  ASSERT_EQ(answers.size(), lines.size()) << "node gave no answer for some lines";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE("corpus line " + std::to_string(i + 1) + ": " + lines[i]);
    EXPECT_EQ(own_answer(kavro::url::testing::read_corpus_line(lines[i])).dump(),
              answers[i].dump());
  }
}

}  // namespace
