// emitter_bench.cpp - micro-benchmarks of the text emitter: putKcp over a
// typical code line with the C entry's 40 keywords, with and without keyword
// marking, and iskw on identifiers that are and are not keywords.
// Measuring aid only; not covered by tests.
#include <benchmark/benchmark.h>

#include "bench_lang.h"

namespace srcfmt::bench {
namespace {

void put_line(benchmark::State& state, bool nix) {
  const fmt::LanguageDef lang = c_language();
  const fmt::Settings set;
  fmt::ScanState st;
  std::FILE* sink = std::fopen("/dev/null", "w");
  {
    fmt::Writer out(sink);
    fmt::Job job{out, set, lang, st};
    const LineBuf buf(kCodeLine);
    job.mc.start = buf.text;
    const char* last = buf.text + buf.size() - 1;
    for (auto _ : state) fmt::putKcp(job, buf.text, last, nix);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * buf.size()));
  }
  std::fclose(sink);
}
void BM_putKcp_keywords(benchmark::State& state) {
  put_line(state, false);
}
void BM_putKcp_plain(benchmark::State& state) {
  put_line(state, true);
}

// iskw on a keyword found late in the table and on a non-keyword identifier
// that shares a first character with several keywords.
void is_keyword(benchmark::State& state, const char* word) {
  const fmt::LanguageDef lang = c_language();
  const LineBuf buf(word);
  for (auto _ : state) benchmark::DoNotOptimize(fmt::iskw(lang, buf.text));
}
void BM_iskw_hit(benchmark::State& state) {
  is_keyword(state, "while (x)");
}
void BM_iskw_miss(benchmark::State& state) {
  is_keyword(state, "struct_size = 0;");
}

BENCHMARK(BM_putKcp_keywords);
BENCHMARK(BM_putKcp_plain);
BENCHMARK(BM_iskw_hit);
BENCHMARK(BM_iskw_miss);

}  // namespace
}  // namespace srcfmt::bench
