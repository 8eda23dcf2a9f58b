/*
 * Draws uniform integers and reals from the run's 64-bit Mersenne Twister, and seeds it from
 * system_clock ticks since the epoch.
 */
#include "generation/RunRandom.h"

#include <chrono>

namespace pelmora {

int RunRandom::Draw(int n) {
  if (n < 1) return 0;
  return std::uniform_int_distribution<int>(0, n - 1)(engine_);
}

double RunRandom::DrawReal() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }

std::uint64_t RunRandom::SeedFromClock() {
  return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

}  // namespace pelmora
