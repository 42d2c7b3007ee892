// match_bench.cpp - micro-benchmarks of the pattern matcher on the start and
// end patterns a C listing meets most: start searches that run over a whole
// line without a match, an end search through a comment body, an end search
// through a string with escapes, and the procedure pattern.
// Measuring aid only; not covered by tests.
#include <benchmark/benchmark.h>

#include "bench_lang.h"

namespace srcfmt::bench {
namespace {

// Searches `pattern` once over `line` from its start, as the scanner does.
void match_line(benchmark::State& state, const char* pattern, const char* line) {
  const auto p = re::convexp(pattern);
  const LineBuf buf(line);
  re::MatchContext mc;
  mc.start = buf.text;
  for (auto _ : state) {
    mc.escaped = false;
    const char* b = nullptr;
    const char* e = re::expmatch(mc, buf.text, &*p, &b, nullptr);
    benchmark::DoNotOptimize(e);
    benchmark::DoNotOptimize(b);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * buf.size()));
}

// A start search that finds nothing on a code line: the whole line is passed.
void BM_start_comment_miss(benchmark::State& state) {
  match_line(state, kComBeg, kCodeLine);
}
void BM_start_string_miss(benchmark::State& state) {
  match_line(state, kStrBeg, kCodeLine);
}
void BM_start_blockend_miss(benchmark::State& state) {
  match_line(state, kBlkEnd, kCodeLine);
}
// A start search that matches near the end of a mixed line.
void BM_start_comment_hit(benchmark::State& state) {
  match_line(state, kComBeg, kMixedLine);
}
// End searches inside an open comment and an open string.
void BM_end_comment(benchmark::State& state) {
  match_line(state, kComEnd, kCommentBody);
}
void BM_end_string_escapes(benchmark::State& state) {
  match_line(state, kStrEnd, kStringBody);
}

// The procedure pattern on a procedure head and on an ordinary code line.
void match_proc(benchmark::State& state, const char* line) {
  const auto p = re::convexp(kProcPattern);
  const LineBuf buf(line);
  char name[fmt::kNameMax];
  re::MatchContext mc;
  mc.start = buf.text;
  for (auto _ : state) {
    mc.escaped = false;
    const char* e = re::expmatch(mc, buf.text, &*p, nullptr, name);
    benchmark::DoNotOptimize(e);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * buf.size()));
}
void BM_proc_head(benchmark::State& state) {
  match_proc(state, kProcLine);
}
void BM_proc_code_line(benchmark::State& state) {
  match_proc(state, kCodeLine);
}

BENCHMARK(BM_start_comment_miss);
BENCHMARK(BM_start_string_miss);
BENCHMARK(BM_start_blockend_miss);
BENCHMARK(BM_start_comment_hit);
BENCHMARK(BM_end_comment);
BENCHMARK(BM_end_string_escapes);
BENCHMARK(BM_proc_head);
BENCHMARK(BM_proc_code_line);

}  // namespace
}  // namespace srcfmt::bench
