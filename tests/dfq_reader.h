#pragma once
// A reader of Q-DAS transfer files for the tests, as strict as SPC software: every line is
// "Kxxxx/n value" or "K0100 value" ending in CR LF, and it collects the fields by key and
// index so that a test can check counts, limits and values. It checks the file's
// structure as software that pools values would rely on it: K0100 first and the total of
// the characteristics; parts numbered 1, 2, ... each followed by its characteristics,
// whose numbers run on across the file; one nominal and one set of limits per
// characteristic; a natural bound (K2120) only with its limit; K1081 text of at most 24
// characters; values only after the characteristics, and only of characteristics there.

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
  std::vector<int> partOf;  // [k - 1]: the part characteristic k belongs to
  int parts = 0;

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

// Characters of UTF-8 text; bytes of anything else (a single-byte code page).
inline std::size_t Characters(const std::string& text) {
  std::size_t count = 0;
  for (unsigned char c : text) count += (c & 0xC0) != 0x80;
  return count;
}

inline void CheckStructure(DfqFields& fields, const std::string& key, int index,
                           const std::string& value, int line) {
  const auto problem = [&](const std::string& what) {
    fields.problems.push_back("line " + std::to_string(line) + ": " + what);
  };
  const int characteristics = static_cast<int>(fields.partOf.size());
  int& parts = fields.parts;
  if (line == 1 && key != "K0100") problem("the file does not begin with K0100");
  const bool valuesBegun = [&] {
    for (const char* v : {"K0001", "K0002", "K0004", "K0008", "K0010", "K0014"}) {
      for (int k = 1; k <= characteristics; ++k) {
        if (!fields.at(v, k).empty() && !(v == key && k == index)) return true;
      }
    }
    return false;
  }();
  if (key[1] == '1') {
    if (valuesBegun) problem(key + " among the values");
    if (key == "K1001") {
      if (index != parts + 1)
        problem("part " + std::to_string(index) + " after part " + std::to_string(parts));
      parts = index;
    } else if (index != parts) {
      problem(key + "/" + std::to_string(index) + " outside its part " + std::to_string(parts));
    }
  } else if (key[1] == '2') {
    if (valuesBegun) problem(key + " among the values");
    if (key == "K2001") {
      if (index != characteristics + 1)
        problem("characteristic " + std::to_string(index) + " after " +
                std::to_string(characteristics));
      if (value != std::to_string(index))
        problem("K2001/" + std::to_string(index) + " is " + value);
      if (parts == 0) problem("a characteristic before any part");
      fields.partOf.push_back(parts);
    } else if (index != characteristics) {
      problem(key + "/" + std::to_string(index) + " outside its characteristic");
    }
  } else if (key != "K0100" && (index < 1 || index > characteristics)) {
    problem(key + "/" + std::to_string(index) + " of no characteristic");
  }
}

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
    CheckStructure(fields, "K" + m[1].str(), index, m[3].str(), number);
  }
  const int total = static_cast<int>(fields.partOf.size());
  if (fields.one("K0100", 0) != std::to_string(total)) {
    fields.problems.push_back("K0100 is " + fields.one("K0100", 0) + ", the file has " +
                              std::to_string(total) + " characteristics");
  }
  for (int k = 1; k <= total; ++k) {
    for (const char* key : {"K2101", "K2110", "K2111", "K2120"}) {
      if (fields.at(key, k).size() > 1) {
        fields.problems.push_back(std::string(key) + "/" + std::to_string(k) + " more than once");
      }
    }
    if (!fields.at("K2120", k).empty() && fields.at("K2110", k).empty()) {
      fields.problems.push_back("K2120/" + std::to_string(k) + " without its K2110");
    }
  }
  for (const auto& [key, list] : fields.values) {
    if (key.first == "K1081") {
      for (const std::string& v : list) {
        if (Characters(v) > 24) fields.problems.push_back("K1081 longer than 24: " + v);
      }
    }
  }
  return fields;
}

}  // namespace brimtal::testing
