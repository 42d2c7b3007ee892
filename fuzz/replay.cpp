// replay.cpp - runs a fuzz target's body on given inputs without libFuzzer,
// so the regression inputs are replayed by any compiler's build (ctest
// fuzz.replay_*, tests/fuzz_replay).  Linked with one of fuzz_defs.cpp,
// fuzz_regexp.cpp, fuzz_srcfmt.cpp and fuzz_support.cpp.
//
//   replay_TARGET PATH...
//
// Each PATH is an input file or a folder whose files are all inputs (in name
// order).  A failed property aborts, as under libFuzzer; otherwise the
// status is 0, or 1 when a path cannot be read or names no input at all.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));

namespace {

bool run_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "replay: cannot read %s\n", path.c_str());
    return false;
  }
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
  // A copy of exactly the input's size, so that reading past it is caught
  // by the sanitizers as under libFuzzer.
  std::vector<uint8_t> data(bytes.begin(), bytes.end());
  LLVMFuzzerTestOneInput(data.empty() ? nullptr : data.data(), data.size());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (LLVMFuzzerInitialize != nullptr) LLVMFuzzerInitialize(&argc, &argv);
  size_t inputs = 0;
  bool ok = true;
  for (int i = 1; i < argc; ++i) {
    const std::filesystem::path arg = argv[i];
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    if (std::filesystem::is_directory(arg, ec)) {
      for (const auto& e : std::filesystem::directory_iterator(arg, ec))
        if (e.is_regular_file()) files.push_back(e.path());
      std::sort(files.begin(), files.end());
    } else {
      files.push_back(arg);
    }
    for (const auto& f : files) {
      ok = run_file(f) && ok;
      ++inputs;
    }
  }
  std::fprintf(stderr, "replay: %zu inputs\n", inputs);
  return ok && inputs > 0 ? 0 : 1;
}
