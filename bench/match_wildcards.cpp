// Wildcard matching cost: adversarial star patterns against long names that do not match, and
// the everyday masks against many names.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "archive/Selection.h"

namespace {

// Runs `run` repeats times and counts how many calls returned true. It prints the average time per
// call, measured over the whole loop, beside the call and match counts. For example, 25000 µs over
// 10000 calls prints 2.50 us/call.
template <typename F>
void Measure(const char* label, int repeats, F&& run) {
  const auto start = std::chrono::steady_clock::now();
  int matches = 0;
  for (int i = 0; i < repeats; ++i) matches += run() ? 1 : 0;
  // The steady_clock difference converts straight into fractional microseconds, so count() divided
  // by repeats is the per-call average without any integer truncation.
  const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
  std::printf("%-44s %10.2f us/call  (%d calls, %d matched)\n", label, took.count() / repeats, repeats, matches);
}

}  // namespace

int main() {
  const std::string name(200, 'a');
  // The 200-character name holds no 'b', so this pattern can never match. The matcher has to work
  // through the stars and then fail.
  const std::string stars30 = std::string(30, '*') + "b";
  std::string starA30;
  // This builds the pattern "*a" thirty times followed by "b", 61 characters in all. Each star
  // could stop at many of the 200 'a's, and no placement can match the final 'b'.
  for (int i = 0; i < 30; ++i) starA30 += "*a";
  starA30 += "b";
  Measure("30 stars + 'b' vs 200 x 'a'", 10000, [&] { return MatchWildcards(name.c_str(), stars30.c_str(), true); });
  Measure("30 x '*a' + 'b' vs 200 x 'a'", 10000, [&] { return MatchWildcards(name.c_str(), starA30.c_str(), true); });
  const std::string mask259(259, '*');
  const std::string long999(999, 'x');
  // There is no 'y' in the 999 'x's, so this never matches. The mask with its "y" is concatenated
  // inside the lambda, so building that string is part of every timed call.
  Measure("259 stars vs 999 chars", 1000,
          [&] { return MatchWildcards(long999.c_str(), (mask259 + "y").c_str(), true); });

  std::vector<std::string> names;
  // Names run as folder(i mod 97)/file(i).txt. For example, i = 100 gives "folder3/file100.txt".
  for (int i = 0; i < 100000; ++i)
    names.push_back("folder" + std::to_string(i % 97) + "/file" + std::to_string(i) + ".txt");
  for (const char* mask : {"*.*", "*.TXT", "folder1/*.txt", "*.", "file?.txt"}) {
    size_t next = 0;
    std::string label = std::string("MatchName '") + mask + "' over 100000 names";
    // `next` starts at 0 for each mask and wraps modulo 100000, so each of the 100000 timed calls
    // gets a different name.
    Measure(label.c_str(), 100000, [&] { return MatchName(names[next++ % names.size()], mask); });
  }
}
