#include "platform/physics/ordered_dynamics_world.h"

#include <algorithm>

namespace plat {

namespace {

bool PairBefore(const btBroadphasePair& a, const btBroadphasePair& b) {
  const int a0 = a.m_pProxy0->m_uniqueId, b0 = b.m_pProxy0->m_uniqueId;
  return a0 != b0 ? a0 < b0 : a.m_pProxy1->m_uniqueId < b.m_pProxy1->m_uniqueId;
}

// Pairs that are only being moved were let through when they were found; the world's filter is
// not asked again here, so reordering never drops or keeps a pair the broadphase would not.
struct KeepEveryPair : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy*, btBroadphaseProxy*) const override { return true; }
};

}  // namespace

void OrderedDynamicsWorld::computeOverlappingPairs() {
  btDiscreteDynamicsWorld::computeOverlappingPairs();
  SortPairs(*getPairCache());
}

void OrderedDynamicsWorld::SortPairs(btOverlappingPairCache& cache) {
  btBroadphasePairArray& pairs = cache.getOverlappingPairArray();
  const int count = pairs.size();
  if (count < 2 || std::is_sorted(&pairs[0], &pairs[0] + count, PairBefore)) return;

  // The cache indexes its pairs by their place in the array, so they are taken out and put back
  // in order rather than sorted in place. The algorithms are held aside so removal frees none.
  scratch_.assign(&pairs[0], &pairs[0] + count);
  for (int i = 0; i < count; ++i) pairs[i].m_algorithm = nullptr;
  for (int i = count - 1; i >= 0; --i) cache.removeOverlappingPair(scratch_[size_t(i)].m_pProxy0, scratch_[size_t(i)].m_pProxy1, getDispatcher());
  std::sort(scratch_.begin(), scratch_.end(), PairBefore);

  static KeepEveryPair keepAll;
  btOverlapFilterCallback* filter = cache.getOverlapFilterCallback();
  cache.setOverlapFilterCallback(&keepAll);
  for (const btBroadphasePair& held : scratch_) {
    btBroadphasePair* pair = cache.addOverlappingPair(held.m_pProxy0, held.m_pProxy1);
    pair->m_algorithm = held.m_algorithm;
    pair->m_internalInfo1 = held.m_internalInfo1;
  }
  cache.setOverlapFilterCallback(filter);
}

}  // namespace plat
