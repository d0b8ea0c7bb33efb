#pragma once
// A reader of Q-DAS transfer files for the tests, as strict as SPC software: every line is
// "Kxxxx/n value" or "K0100 value" ending in CR LF, and it collects the fields by key and
// index so that a test can check counts, limits and values.

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace brimtal::testing {

struct DfqFields {
  // (key, index) -> the values in the order they came; index 0 where none was written.
  std::map<std::pair<std::string, int>, std::vector<std::string>> values;
  std::vector<std::string> problems;

  const std::vector<std::string>& at(const std::string& key, int index) const {
    static const std::vector<std::string> none;
    auto it = values.find({key, index});
    return it == values.end() ? none : it->second;
  }
  std::string one(const std::string& key, int index) const {
    const auto& v = at(key, index);
    return v.size() == 1 ? v.front() : "(" + std::to_string(v.size()) + " values)";
  }
};

inline DfqFields ReadDfq(const std::string& bytes) {
  DfqFields fields;
  static const std::regex line(R"(K(\d{4})(?:/(\d+))? (.*))");
  std::size_t at = 0;
  for (int number = 1; at < bytes.size(); ++number) {
    const std::size_t end = bytes.find("\r\n", at);
    if (end == std::string::npos) {
      fields.problems.push_back("line " + std::to_string(number) + " does not end in CR LF");
      break;
    }
    const std::string text = bytes.substr(at, end - at);
    at = end + 2;
    std::smatch m;
    if (text.find_first_of("\r\n") != std::string::npos || !std::regex_match(text, m, line)) {
      fields.problems.push_back("line " + std::to_string(number) + " is not a field: " + text);
      continue;
    }
    const int index = m[2].matched ? std::stoi(m[2].str()) : 0;
    fields.values[{"K" + m[1].str(), index}].push_back(m[3].str());
  }
  return fields;
}

}  // namespace brimtal::testing
