/*
 * Builds a MinHash signature per page from hashed word shingles and finds for each page its most
 * similar other page. SignatureOf hashes each shingle once: the top 8 bits choose one of 256 bins
 * and the low 56 bits compete for that bin's minimum, after which empty bins are filled from
 * filled ones. FindClosestTwins groups pages by a hash of each band of 4 bins and compares only
 * pages that share a bucket. EstimatedSimilarity scores such a pair as the fraction of equal bins.
 */
#include "audit/NearDuplicates.h"

#include <algorithm>
#include <unordered_map>

namespace pelmora {

namespace {

constexpr int kBands = 64;
// 256 bins in 64 bands of 4 rows each.
constexpr int kRows = kMinHashSize / kBands;
static_assert(kBands * kRows == kMinHashSize);
// How many following members of a bucket each member is compared with.
constexpr std::size_t kBucketWindow = 6;
constexpr int kBinBits = 8;
static_assert((1 << kBinBits) == kMinHashSize);
// The low 56 bits hold a bin's value. kEmptyBin, all ones, exceeds every such value, so the first
// std::min replaces it. Borrowed values get the top bits set, so densifying never treats them as
// filled.
constexpr std::uint64_t kValueMask = (std::uint64_t{1} << (64 - kBinBits)) - 1;
constexpr std::uint64_t kEmptyBin = ~std::uint64_t{0};

std::uint64_t Mix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

void AddShingle(std::uint64_t shingle, MinHashSignature& signature) {
  const std::uint64_t h = Mix(shingle);
  const auto bin = static_cast<std::size_t>(h >> (64 - kBinBits));
  signature.values[bin] = std::min(signature.values[bin], h & kValueMask);
}

}  // namespace

MinHashSignature SignatureOf(const std::vector<std::uint64_t>& words) {
  MinHashSignature signature;
  signature.values.fill(kEmptyBin);
  if (words.empty()) return signature;
  signature.empty = false;
  const std::size_t n = words.size();
  // A page of fewer than 4 words, e.g. 3, makes one shingle of all 3; with 10 words there are 7
  // shingles.
  const std::size_t width = std::min<std::size_t>(kShingleWords, n);
  for (std::size_t i = 0; i + width <= n; ++i) {
    std::uint64_t shingle = 0;
    for (std::size_t k = 0; k < width; ++k) shingle = Mix(shingle ^ words[i + k]);
    AddShingle(shingle, signature);
  }
  // Densification: an empty bin borrows the value of the next filled bin
  // (cyclically), marked by the distance so that borrowed values of two pages
  // agree only when they come from the same place.
  for (int b = 0; b < kMinHashSize; ++b) {
    if (signature.values[static_cast<std::size_t>(b)] != kEmptyBin) continue;
    for (int d = 1; d < kMinHashSize; ++d) {
      const std::uint64_t v = signature.values[static_cast<std::size_t>((b + d) % kMinHashSize)];
      // Only bins filled from shingles are borrowed from; a page with words fills at least one
      // bin, so every empty bin finds a source.
      if (v != kEmptyBin && v <= kValueMask) {
        signature.values[static_cast<std::size_t>(b)] = Mix(v + static_cast<std::uint64_t>(d)) | ~kValueMask;
        break;
      }
    }
  }
  return signature;
}

double EstimatedSimilarity(const MinHashSignature& a, const MinHashSignature& b) {
  // Pages without words match nothing, not even each other.
  if (a.empty || b.empty) return 0.0;
  int equal = 0;
  for (std::size_t i = 0; i < a.values.size(); ++i) equal += a.values[i] == b.values[i] ? 1 : 0;
  // For example, 230 equal bins of 256 give about 0.90.
  return static_cast<double>(equal) / kMinHashSize;
}

std::vector<ClosestTwin> FindClosestTwins(const std::vector<MinHashSignature>& signatures) {
  const std::size_t n = signatures.size();
  std::vector<ClosestTwin> twins(n);
  auto compare = [&](std::size_t a, std::size_t b) {
    const double similarity = EstimatedSimilarity(signatures[a], signatures[b]);
    // Strictly greater keeps the first pair found on ties, so meeting the same page again in
    // another band changes nothing.
    auto better = [similarity](const ClosestTwin& twin) { return twin.other < 0 || similarity > twin.similarity; };
    if (better(twins[a])) twins[a] = {static_cast<int>(b), similarity};
    if (better(twins[b])) twins[b] = {static_cast<int>(a), similarity};
  };
  std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> buckets;
  buckets.reserve(n);
  for (int band = 0; band < kBands; ++band) {
    buckets.clear();
    for (std::size_t p = 0; p < n; ++p) {
      if (signatures[p].empty) continue;
      // Seeding with the band index keeps equal rows in different bands from sharing a bucket key.
      std::uint64_t key = static_cast<std::uint64_t>(band);
      for (int r = 0; r < kRows; ++r) key = Mix(key ^ signatures[p].values[static_cast<std::size_t>(band * kRows + r)]);
      buckets[key].push_back(static_cast<std::uint32_t>(p));
    }
    for (const auto& [key, members] : buckets) {
      // Members are in ascending page order; each is compared with at most the 6 that follow it,
      // which bounds the work in a crowded bucket.
      for (std::size_t i = 0; i < members.size(); ++i)
        for (std::size_t j = i + 1; j < members.size() && j <= i + kBucketWindow; ++j) compare(members[i], members[j]);
    }
  }
  return twins;
}

}  // namespace pelmora
