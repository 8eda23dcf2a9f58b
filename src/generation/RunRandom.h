#pragma once
// The random source of one generation run. Seeded from the clock for a real
// run; tests and the command line fix the seed so that a run can be repeated.

#include <cstdint>
#include <random>

namespace pelmora {

class RunRandom {
 public:
  explicit RunRandom(std::uint64_t seed) : engine_(seed) {}

  // A uniformly distributed integer in 0 .. n - 1 (0 when n < 1).
  int Draw(int n);
  // A uniformly distributed real number in [0, 1).
  double DrawReal();

  // A seed taken from the clock, different from run to run.
  static std::uint64_t SeedFromClock();

 private:
  std::mt19937_64 engine_;
};

}  // namespace pelmora
