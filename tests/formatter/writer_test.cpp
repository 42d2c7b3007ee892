// writer_test.cpp - the writer's notion of the output line being written
// (writer.h): long_line() is true exactly when the bytes after the last line
// feed are more than kOutLineMax, whether that line feed is still buffered,
// was drained, or came in a write larger than the buffer.
#include "writer.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace srcfmt::fmt {
namespace {

using testing::Capture;

TEST(Writer, LongLineCountsFromTheLastLineFeed) {
  Capture cap;
  Writer& w = cap.out();
  w.puts("a\n");
  // A line of exactly kOutLineMax bytes, written in pieces across drains.
  const std::string chunk(1000, 'x');
  size_t line = 0;
  while (line + chunk.size() <= kOutLineMax) {
    w.put(chunk.data(), chunk.size());
    line += chunk.size();
    ASSERT_FALSE(w.long_line()) << line;
  }
  w.put(chunk.data(), kOutLineMax - line);
  EXPECT_FALSE(w.long_line());
  w.put('x');
  EXPECT_TRUE(w.long_line());
  w.put('\n');
  EXPECT_FALSE(w.long_line());

  // A write larger than the buffer, with its last line feed near its end.
  // (Its size is volatile so that g++ does not follow the constant into the
  // buffered branch of put and warn about a copy that never happens.)
  volatile size_t times = 3;
  std::string big(times * Writer::kSize, 'y');
  big[big.size() - 10] = '\n';
  w.put(big.data(), big.size());
  EXPECT_FALSE(w.long_line());
  const std::string rest(kOutLineMax - 9, 'z');
  w.put(rest.data(), rest.size());
  EXPECT_FALSE(w.long_line());
  w.put('z');
  EXPECT_TRUE(w.long_line());

  // Short lines, many times the buffer: never long, also when the bound the
  // writer keeps has run past the limit.
  w.put('\n');
  const std::string short_line = std::string(79, 's') + "\n";
  for (int i = 0; i < 20000; ++i) {
    w.put(short_line.data(), short_line.size());
    ASSERT_FALSE(w.long_line()) << i;
  }
}

}  // namespace
}  // namespace srcfmt::fmt
