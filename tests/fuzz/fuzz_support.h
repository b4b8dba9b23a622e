// What the fuzz tests share: how many cases to run, a seeded mutator of JSON documents and of
// command lines, and the cases kept as files (tests/fuzz/regressions/<kind>/*.json, replayed on
// every run; new failures are written to the folder in $TW_FUZZ_FOUND, by default fuzz-found/
// in the build folder, before they run, so that even a case that kills the process is kept).
//
// A case file: {"what": "...", "files": {"scenes/x.json": "<text>"}, "check": "scenes/x.json"}
// for content, {"what": "...", "text": "<script>"} for scripts, {"what": "...", "args": [...],
// "files": {...}} for command lines, where "{dir}" in an argument is the case's folder.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tw::fuzz {

using Json = nlohmann::json;
namespace fs = std::filesystem;

inline fs::path sourceDir() { return TW_SOURCE_DIR; }
inline fs::path regressionDir(const std::string& kind) {
  return sourceDir() / "tests/fuzz/regressions" / kind;
}

inline std::string readText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
inline void writeText(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// The cases of one run: $TW_FUZZ_CASES of them (default `ciCases`), or as many as fit into
// $TW_FUZZ_SECONDS; seeds from $TW_FUZZ_SEED (default 1) upward.
class Budget {
 public:
  explicit Budget(int ciCases) : cases_(ciCases) {
    if (const char* n = std::getenv("TW_FUZZ_CASES")) cases_ = std::max(0, std::atoi(n));
    if (const char* s = std::getenv("TW_FUZZ_SECONDS")) seconds_ = std::atof(s);
    if (const char* s = std::getenv("TW_FUZZ_SEED")) seed_ = std::strtoull(s, nullptr, 10);
  }
  bool more(int done) const {
    if (seconds_ > 0)
      return std::chrono::steady_clock::now() - start_ < std::chrono::duration<double>(seconds_);
    return done < cases_;
  }
  std::uint64_t seed() const { return seed_; }

 private:
  int cases_;
  double seconds_ = 0;
  std::uint64_t seed_ = 1;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// Where a case is written before it runs; removed again when it passes.
class FoundCases {
 public:
  explicit FoundCases(const std::string& kind) {
    const char* env = std::getenv("TW_FUZZ_FOUND");
    dir_ = (env && *env ? fs::path(env) : fs::path(TW_BINARY_DIR) / "fuzz-found") / kind;
  }
  // Written before the case runs: a crash leaves it behind as "running-<pid>.json".
  void running(const Json& c) { writeText(runningFile(), c.dump(2)); }
  void passed() { fs::remove(runningFile()); }
  // Keeps a failed case under a name of its own and says where.
  std::string failed(const Json& c, std::uint64_t seed) {
    const fs::path file = dir_ / ("case-" + std::to_string(seed) + ".json");
    writeText(file, c.dump(2));
    fs::remove(runningFile());
    return file.string();
  }

 private:
  fs::path runningFile() const { return dir_ / ("running-" + std::to_string(::getpid()) + ".json"); }
  fs::path dir_;
};

// A file's text in a case: as it is when it is UTF-8, else {"hex": "..."}, since a JSON text
// can hold no other bytes.
inline Json textValue(const std::string& bytes) {
  try {
    (void)Json(bytes).dump();
    return bytes;
  } catch (const Json::type_error&) {
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (unsigned char b : bytes) hex += {digits[b >> 4], digits[b & 15]};
    return Json{{"hex", hex}};
  }
}
inline std::string textOf(const Json& v) {
  if (v.is_string()) return v.get<std::string>();
  const std::string hex = v.at("hex").get<std::string>();
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return bytes;
}

inline std::vector<Json> regressionCases(const std::string& kind) {
  std::vector<fs::path> files;
  if (fs::exists(regressionDir(kind)))
    for (const auto& e : fs::directory_iterator(regressionDir(kind)))
      if (e.path().extension() == ".json") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  std::vector<Json> out;
  for (const auto& f : files) {
    Json c = Json::parse(readText(f));
    c["file"] = f.filename().string();
    out.push_back(std::move(c));
  }
  return out;
}

// Values that have broken parsers and game code before: the edges of every integer width, a
// float's and a double's limits, wrong kinds, texts that look like paths or numbers.
inline std::vector<Json> interestingValues() {
  return {0,
          -1,
          1,
          255,
          65536,
          2147483647,
          2147483648LL,
          -2147483648LL,
          -2147483649LL,
          4294967296LL,
          INT64_MAX,
          INT64_MIN,
          UINT64_MAX,
          1e-300,
          1.5,
          -0.0,
          3.5e38,
          -1e39,
          1e308,
          -1e308,
          true,
          false,
          nullptr,
          "",
          "x",
          "templates",
          "templates/",
          "../outside.json",
          "/etc/passwd",
          "templates/egg.json",
          "templates/chicken.json",
          "Farm/Nowhere",
          "#ff00zz",
          "NaN",
          "1e400",
          Json::array(),
          Json::object(),
          Json::array({1, 2, 3}),
          Json::array({"a", nullptr, 1}),
          Json::object({{"name", 5}}),
          Json::object({{"name", "X"}, {"template", "templates/egg.json"}}),
          std::string(5000, 'a')};
}

// Text spliced into a document as it is: what only a byte-level edit can make.
inline const std::vector<std::string>& interestingTokens() {
  static const std::vector<std::string> tokens = {"1e400",
                                                  "-1e400",
                                                  "18446744073709551616",
                                                  "99999999999999999999999",
                                                  "[[[[[[[[",
                                                  "]]]]",
                                                  "{",
                                                  "}",
                                                  ",",
                                                  ":",
                                                  "\"",
                                                  "\\u0000",
                                                  "\xff\xfe",
                                                  "null",
                                                  "nan",
                                                  "\n",
                                                  "0x10",
                                                  "--1"};
  return tokens;
}

class Mutator {
 public:
  explicit Mutator(std::uint64_t seed) : rng_(seed) {}

  int below(int n) { return n <= 1 ? 0 : static_cast<int>(rng_() % static_cast<std::uint64_t>(n)); }
  bool chance(int percent) { return below(100) < percent; }
  template <class T>
  const T& pick(const std::vector<T>& v) {
    return v[static_cast<std::size_t>(below(static_cast<int>(v.size())))];
  }

  // One to three edits of the document, and now and then a byte-level edit of its text.
  std::string mutate(Json doc) {
    const int edits = 1 + below(3);
    for (int i = 0; i < edits; ++i) editOnce(doc);
    std::string text = doc.dump(chance(50) ? -1 : 2);
    if (chance(20)) text = mutateBytes(text);
    return text;
  }

  std::string mutateBytes(std::string text) {
    const int edits = 1 + below(3);
    for (int i = 0; i < edits && !text.empty(); ++i) {
      const std::size_t at = static_cast<std::size_t>(below(static_cast<int>(text.size())));
      switch (below(5)) {
        case 0:
          text.insert(at, pick(interestingTokens()));
          break;
        case 1:
          text.erase(at, static_cast<std::size_t>(1 + below(16)));
          break;
        case 2:
          text[at] = static_cast<char>(below(256));
          break;
        case 3:
          text.resize(at);
          break;
        default: {
          const std::size_t len = std::min<std::size_t>(text.size() - at, 1 + below(64));
          text.insert(at, text.substr(at, len));
        }
      }
    }
    return text;
  }

 private:
  // Every value of the document, the root included, in document order.
  static void collect(Json& j, std::vector<Json*>& out) {
    out.push_back(&j);
    if (j.is_structured())
      for (auto& child : j) collect(child, out);
  }

  static Json nested(int depth) {
    Json j = Json::array();
    for (int i = 0; i < depth; ++i) j = Json::array({j});
    return j;
  }

  void editOnce(Json& doc) {
    std::vector<Json*> values;
    collect(doc, values);
    Json& v = *values[static_cast<std::size_t>(below(static_cast<int>(values.size())))];
    switch (below(7)) {
      case 0:
      case 1:
        v = pick(interestingValues());
        break;
      case 2:  // drop a key or an item
        if (v.is_object() && !v.empty()) {
          auto it = v.begin();
          std::advance(it, below(static_cast<int>(v.size())));
          v.erase(it);
        } else if (v.is_array() && !v.empty()) {
          v.erase(v.begin() + below(static_cast<int>(v.size())));
        }
        break;
      case 3:  // copies of an item: children, components, list entries
        if (v.is_array() && !v.empty()) {
          const Json item = v[static_cast<std::size_t>(below(static_cast<int>(v.size())))];
          const int copies = chance(10) ? 200 : 1 + below(4);
          for (int i = 0; i < copies; ++i) v.push_back(item);
        }
        break;
      case 4:  // a key of another object's kind, or an unknown one
        if (v.is_object()) {
          static const std::vector<std::string> keys = {"name",    "template", "children", "components",
                                                        "set",     "position", "scale",    "type",
                                                        "objects", "zz"};
          v[pick(keys)] = pick(interestingValues());
        }
        break;
      case 5:
        v = nested(chance(50) ? 10 + below(50) : 60 + below(200));
        break;
      default:  // a number nudged to its neighbours or its sign flipped
        if (v.is_number_integer() && !v.is_number_unsigned() && v.get<std::int64_t>() > INT64_MIN + 1 &&
            v.get<std::int64_t>() < INT64_MAX) {
          const std::int64_t x = v.get<std::int64_t>();
          v = chance(50) ? -x : x + (below(3) - 1);
        } else if (v.is_number_float()) {
          v = v.get<double>() * (chance(50) ? -1e10 : 1e-10);
        } else {
          v = pick(interestingValues());
        }
    }
  }

  std::mt19937_64 rng_;
};

}  // namespace tw::fuzz
