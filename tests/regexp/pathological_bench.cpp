// pathological_bench.cpp - times expmatch (src/regexp/match.cpp) on patterns
// that are exponential when walked as written (slow_cases.h, also those with
// as many loops as an entry holds), on lines of 100, 200 and 400 characters,
// and prints the times side by side; also the same patterns walked as
// written on short lines (not those with that many loops), and everyday
// patterns with remembering allowed and not, to show it costs them nothing.
//
// Built with -DSRCFMT_BENCH=ON; run build/tests/regexp/pathological_bench.
// The steps counter is MatchContext::steps for one call; the step counts are
// checked by bound_test.cpp.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "regexp.h"
#include "slow_cases.h"

namespace srcfmt::re {
namespace {

using testing::kNever;
using testing::kSlow;
using testing::line_of;

// One timed case: a pattern on a line, remembering allowed or not.
struct Case {
  std::string table;         // the table the case is printed in
  std::string row;           // its row there
  std::string pattern;       // pattern text
  std::string line;          // the line matched, from its first character
  size_t length;             // the line's length: the table's column
  std::uint64_t memo_after;  // MatchContext::memo_after
};

void run_case(benchmark::State& state, const Case& c) {
  const std::optional<Pattern> p = convexp(c.pattern.c_str());
  std::vector<char> name(c.line.size() + 1, '\0');
  std::uint64_t steps = 0;
  for (auto _ : state) {
    MatchContext ctx;
    ctx.start = c.line.c_str();
    ctx.memo_after = c.memo_after;
    const char* start = nullptr;
    benchmark::DoNotOptimize(expmatch(ctx, c.line.c_str(), &*p, &start, name.data()));
    steps = ctx.steps;
  }
  state.counters["steps"] = static_cast<double>(steps);
}

// Collects the mean time of every case while the console shows each run.
class TableReporter : public benchmark::ConsoleReporter {
 public:
  explicit TableReporter(const std::vector<Case>& cases) : cases_(cases) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.error_occurred || r.iterations == 0) continue;
      const double ns = r.real_accumulated_time * 1e9 / static_cast<double>(r.iterations);
      times_[r.benchmark_name()] = ns;
    }
  }

  // Prints one table per table name: a row per case row, a column per length.
  void print_tables() const {
    std::map<std::string, std::map<std::string, std::map<size_t, double>>> tables;
    std::map<std::string, std::vector<std::string>> row_order;
    std::map<std::string, std::vector<size_t>> columns;
    for (const Case& c : cases_) {
      const auto t = times_.find(name_of(c));
      if (t == times_.end()) continue;
      auto& rows = tables[c.table];
      if (rows.find(c.row) == rows.end()) row_order[c.table].push_back(c.row);
      rows[c.row][c.length] = t->second;
      auto& cols = columns[c.table];
      if (std::find(cols.begin(), cols.end(), c.length) == cols.end()) cols.push_back(c.length);
    }
    for (const auto& [table, rows] : tables) {
      std::printf("\n%s (microseconds per call)\n%-44s", table.c_str(), "pattern");
      for (const size_t n : columns.at(table)) std::printf(" %10zu", n);
      std::printf("   last/first\n");
      for (const std::string& row : row_order.at(table)) {
        std::printf("%-44s", row.c_str());
        const auto& cells = rows.at(row);
        for (const size_t n : columns.at(table)) {
          const auto cell = cells.find(n);
          if (cell == cells.end()) {
            std::printf(" %10s", "-");
          } else {
            std::printf(" %10.2f", cell->second / 1e3);
          }
        }
        const double first = cells.begin()->second;
        const double last = cells.rbegin()->second;
        std::printf("   %8.1f\n", last / first);
      }
    }
  }

  static std::string name_of(const Case& c) {
    return c.table + "/" + c.row + "/" + std::to_string(c.length);
  }

 private:
  const std::vector<Case>& cases_;       // every registered case
  std::map<std::string, double> times_;  // mean nanoseconds per call, by benchmark name
};

std::vector<Case> all_cases() {
  std::vector<Case> cases;
  for (const auto& s : kSlow) {
    for (const size_t n : {size_t{100}, size_t{200}, size_t{400}}) {
      cases.push_back({"remembering", s.pattern, s.pattern, line_of(s, n), n, kMemoAfterSteps});
    }
  }
  for (const auto& m : testing::kMany) {
    const std::string row = std::string(m.piece) + " x" + std::to_string(m.times) + " " + m.tail;
    for (const size_t n : {size_t{100}, size_t{200}, size_t{400}}) {
      cases.push_back(
          {"remembering", row, testing::pattern_of(m), line_of(m.unit, n), n, kMemoAfterSteps});
    }
  }
  for (const auto& s : kSlow) {
    for (const size_t n : {size_t{8}, size_t{12}, size_t{16}}) {
      cases.push_back({"as written", s.pattern, s.pattern, line_of(s, n), n, kNever});
    }
  }
  const std::string code_unit = "  for (i = 0; i < n; ++i) { x[i] = f(i, \"a\\\"b\"); } /* c */";
  const testing::Slow code{"", code_unit.c_str(), "a line of code"};
  const char* everyday[] = {"*/", "\\e\"", "^\\a?\\p\\d?\\(\\a?\\)\\d?{?$",
                            "\\d(begin|end|if|while|for)\\d"};
  for (const char* pattern : everyday) {
    for (const size_t n : {size_t{100}, size_t{200}, size_t{400}}) {
      for (const bool remember : {true, false}) {
        cases.push_back({"everyday", std::string(pattern) + (remember ? "" : "  (as written)"),
                         pattern, line_of(code, n), n, remember ? kMemoAfterSteps : kNever});
      }
    }
  }
  return cases;
}

}  // namespace
}  // namespace srcfmt::re

int main(int argc, char** argv) {
  using srcfmt::re::Case;
  const std::vector<Case> cases = srcfmt::re::all_cases();
  for (const Case& c : cases) {
    benchmark::RegisterBenchmark(srcfmt::re::TableReporter::name_of(c).c_str(),
                                 [&c](benchmark::State& st) { srcfmt::re::run_case(st, c); })
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  srcfmt::re::TableReporter reporter(cases);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.print_tables();
  benchmark::Shutdown();
  return 0;
}
