// The shared generator: a fixed algorithm, so runs repeat.
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "platform/random.h"

namespace {

// Pins the generator's raw output, its repeatability under a seed and the bounds of its draws. Raw
// makes NextU32 public so that exact words can be compared; the other tests go through Range and
// Value. Each test builds its own generators, so no draw in one affects another.
class Raw : public platform::Random {
 public:
  using platform::Random::NextU32;
};

std::vector<double> Draws(platform::Random& r, int n) {
  std::vector<double> out;
  // Even draws use the float overload and odd ones the integer overload, so a comparison covers
  // both kinds in one sequence.
  for (int i = 0; i < n; ++i) out.push_back(i % 2 ? r.Range(0, 1000) : r.Range(-1.0f, 1.0f));
  return out;
}

TEST(Random, UnseededGeneratorIsMarsagliasXorshift128) {
  // First outputs of xorshift128 from its published start state.
  Raw r;
  EXPECT_EQ(r.NextU32(), 3701687786u);
  EXPECT_EQ(r.NextU32(), 458299110u);
  EXPECT_EQ(r.NextU32(), 2500872618u);
}

TEST(Random, SameSeedGivesTheSameSequence) {
  platform::Random a, b, c;
  a.Seed(12345);
  b.Seed(12345);
  c.Seed(12346);
  const auto sa = Draws(a, 500);
  EXPECT_EQ(sa, Draws(b, 500));
  EXPECT_NE(sa, Draws(c, 500));
  // Seed 0 is a usable seed, not a stuck state.
  platform::Random z;
  z.Seed(0);
  std::set<int> seen;
  for (int i = 0; i < 50; ++i) seen.insert(z.Range(0, 1000000));
  // Leaves room for a few chance repeats among 50 draws, while a stuck state would yield a single
  // value.
  EXPECT_GT(seen.size(), 45u);
}

TEST(Random, ReseedChangesEveryLaterDraw) {
  platform::Random r, fresh, cont;
  r.Seed(7);
  // The control: same seed and same ten draws as r, but never reseeded.
  cont.Seed(7);
  Draws(r, 10);
  Draws(cont, 10);
  r.Seed(99);
  fresh.Seed(99);
  const auto after = Draws(r, 200);
  EXPECT_EQ(after, Draws(fresh, 200));   // as if newly seeded
  EXPECT_NE(after, Draws(cont, 200));    // and not what would have come
}

TEST(Random, IntegerDrawsStayBelowMax) {
  platform::Random r;
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = r.Range(3, 7);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 7);
    seen.insert(v);
  }
  EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6}));
  // An empty or reversed integer range gives its first argument.
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(5, 2), 5);
  for (int i = 0; i < 200; ++i) {
    // The span of this range, 2^32 - 1, does not fit in an int.
    const int v = r.Range(INT_MIN, INT_MAX);
    ASSERT_LT(v, INT_MAX);
    const int w = r.Range(-3, 0);
    ASSERT_GE(w, -3);
    ASSERT_LT(w, 0);
  }
}

TEST(Random, FloatDrawsStayWithinBothBounds) {
  platform::Random r;
  r.Seed(3);
  // Each starts at the opposite end, so the draws pull them apart.
  float lo = 1, hi = 0;
  for (int i = 0; i < 20000; ++i) {
    const float v = r.Range(0.1f, 0.3f);
    ASSERT_GE(v, 0.1f);
    ASSERT_LE(v, 0.3f);
    const float u = r.Value();
    lo = std::min(lo, u);
    hi = std::max(hi, u);
    const float w = r.Range(2.0f, -2.0f);   // reversed bounds still bound the draw
    ASSERT_GE(w, -2.0f);
    ASSERT_LE(w, 2.0f);
  }
  // Of 20000 even draws about 20 should fall below 0.001.
  EXPECT_LT(lo, 0.001f);
  EXPECT_GT(hi, 0.999f);
  EXPECT_EQ(r.Range(4.5f, 4.5f), 4.5f);
}

}  // namespace
