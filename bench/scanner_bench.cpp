// scanner_bench.cpp - micro-benchmarks of whole putScp passes with the C
// entry: a plain code line, a line mixing a string, a comment, a character
// literal and blocks, and a comment body inside an open comment.
// Measuring aid only; not covered by tests.
#include <benchmark/benchmark.h>

#include "bench_lang.h"

namespace srcfmt::bench {
namespace {

// Formats `line` again and again; the scanner state is reset before each
// pass so every pass does the same work.  `in_comment` opens a comment first.
void scan_line(benchmark::State& state, const char* line, bool in_comment) {
  const fmt::LanguageDef lang = c_language();
  const fmt::Settings set;
  fmt::ScanState st;
  std::FILE* sink = std::fopen("/dev/null", "w");
  {
    fmt::Writer out(sink);
    fmt::Job job{out, set, lang, st};
    const LineBuf buf(line);
    for (auto _ : state) {
      fmt::reset_scan(st, job.mc);
      st.incomm = in_comment;
      fmt::putScp(job, buf.text);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * buf.size()));
  }
  std::fclose(sink);
}
void BM_putScp_code(benchmark::State& state) {
  scan_line(state, kCodeLine, false);
}
void BM_putScp_mixed(benchmark::State& state) {
  scan_line(state, kMixedLine, false);
}
void BM_putScp_comment_body(benchmark::State& state) {
  scan_line(state, kCommentBody, true);
}
void BM_putScp_proc_head(benchmark::State& state) {
  scan_line(state, kProcLine, false);
}

BENCHMARK(BM_putScp_code);
BENCHMARK(BM_putScp_mixed);
BENCHMARK(BM_putScp_comment_body);
BENCHMARK(BM_putScp_proc_head);

}  // namespace
}  // namespace srcfmt::bench
