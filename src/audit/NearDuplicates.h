#pragma once
// Near-duplicate search among pages by their visible words: word shingles,
// a MinHash signature per page (one permutation, densified) and
// locality-sensitive hashing in bands, so that the cost grows with the number
// of pages, not with the number of pairs.

#include <array>
#include <cstdint>
#include <vector>

namespace pelmora {

inline constexpr int kMinHashSize = 256;
inline constexpr int kShingleWords = 4;

struct MinHashSignature {
  std::array<std::uint64_t, kMinHashSize> values{};
  bool empty = true;  // a page without words has no signature
};

// The signature of the word shingles of a page (kShingleWords words each;
// a page with fewer words has one shingle of them all).
MinHashSignature SignatureOf(const std::vector<std::uint64_t>& words);

// The estimated Jaccard similarity of the two shingle sets, 0..1.
double EstimatedSimilarity(const MinHashSignature& a, const MinHashSignature& b);

struct ClosestTwin {
  int other = -1;           // index of the twin; -1: no candidate was found
  double similarity = 0.0;  // estimated, 0..1
};

// For every page its most similar other page among the candidates that
// share a band of the signature with it. Pages whose similarity lies well
// below one half rarely meet; in a large bucket each page is compared with a
// bounded number of its neighbours, so the work stays linear.
std::vector<ClosestTwin> FindClosestTwins(const std::vector<MinHashSignature>& signatures);

}  // namespace pelmora
