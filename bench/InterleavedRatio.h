// Two ways of doing the same work timed in turns: each round runs both sides once (which
// goes first alternates, so a drift of the machine weighs on both alike) and takes the
// ratio of their times; the median of the rounds' ratios is what the benchmarks print,
// beside each side's median time. Nothing is asserted.
#pragma once
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace BenchSupport {

struct RatioResult {
  double first = 0.0;   // median seconds of one run of the first side
  double second = 0.0;  // of the second side
  double ratio = 0.0;   // median of first / second over the rounds
};

inline double Median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// Each side's run is timed `repeats` times in a row within a round (short runs need a
// few to be measurable); a round's figure for a side is its mean.
inline RatioResult InterleavedRatio(const std::function<void()>& first, const std::function<void()>& second,
                                    int rounds = 21, int repeats = 1) {
  using Clock = std::chrono::steady_clock;
  auto time = [repeats](const std::function<void()>& side) {
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < repeats; ++i) side();
    return std::chrono::duration<double>(Clock::now() - start).count() / repeats;
  };
  // One unmeasured turn each: caches and allocators warm.
  first();
  second();
  std::vector<double> a, b, ratios;
  for (int r = 0; r < rounds; ++r) {
    double ta, tb;
    if (r % 2 == 0) {
      ta = time(first);
      tb = time(second);
    } else {
      tb = time(second);
      ta = time(first);
    }
    a.push_back(ta);
    b.push_back(tb);
    ratios.push_back(tb > 0.0 ? ta / tb : 0.0);
  }
  return {Median(a), Median(b), Median(ratios)};
}

// "<what>: <first name> <t> us, <second name> <t> us, median ratio <r> (goal: at most <g>)"
inline void PrintRatio(const std::string& what, const char* firstName, const char* secondName,
                       const RatioResult& r, double goal) {
  std::printf("%s: %s %.1f us, %s %.1f us, median ratio %.2f (goal: at most %.2f)\n", what.c_str(), firstName,
              r.first * 1e6, secondName, r.second * 1e6, r.ratio, goal);
  std::fflush(stdout);
}

}  // namespace BenchSupport
