#include "platform/physics/ordered_dynamics_world.h"

#include <algorithm>
#include <array>

namespace plat {

namespace {

// By the older proxy of each pair, then the newer one.
bool PairBefore(const btBroadphasePair& a, const btBroadphasePair& b) {
  const int a0 = a.m_pProxy0->m_uniqueId, b0 = b.m_pProxy0->m_uniqueId;
  return a0 != b0 ? a0 < b0 : a.m_pProxy1->m_uniqueId < b.m_pProxy1->m_uniqueId;
}

// Pairs that are only being moved were let through when they were found; the world's filter is
// not asked again here, so reordering never drops or keeps a pair the broadphase would not.
struct KeepEveryPair : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy*, btBroadphaseProxy*) const override { return true; }
};

int ProxyId(const btCollisionObject* o) {
  const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
  return proxy ? proxy->m_uniqueId : -1;
}

// A manifold is known by its two bodies and, for compound bodies and meshes, by the child shapes
// or triangles its first contact touches (one manifold per child pair).
using ManifoldKey = std::array<int, 7>;

ManifoldKey KeyOf(const btPersistentManifold& m) {
  ManifoldKey key{ProxyId(m.getBody0()), ProxyId(m.getBody1()), m.getNumContacts() > 0 ? 1 : 0, 0, 0, 0, 0};
  if (m.getNumContacts() > 0) {
    const btManifoldPoint& p = m.getContactPoint(0);
    key[3] = p.m_index0;
    key[4] = p.m_index1;
    key[5] = p.m_partId0;
    key[6] = p.m_partId1;
  }
  return key;
}

}  // namespace

void OrderedDynamicsWorld::computeOverlappingPairs() {
  // Before the pass too: pairs added or removed between steps would otherwise decide which
  // stale pairs its clean-up visits.
  SortPairs(*getPairCache());
  btDiscreteDynamicsWorld::computeOverlappingPairs();
  SortPairs(*getPairCache());
}

void OrderedDynamicsWorld::performDiscreteCollisionDetection() {
  btDiscreteDynamicsWorld::performDiscreteCollisionDetection();
  if (auto* dispatcher = dynamic_cast<btCollisionDispatcher*>(getDispatcher())) SortManifolds(*dispatcher);
}

void OrderedDynamicsWorld::SortPairs(btOverlappingPairCache& cache) {
  btBroadphasePairArray& pairs = cache.getOverlappingPairArray();
  const int count = pairs.size();
  if (count < 2 || std::is_sorted(&pairs[0], &pairs[0] + count, PairBefore)) return;

  // The cache indexes its pairs by their place in the array, so they are taken out and put back
  // in order rather than sorted in place. The algorithms are held aside so removal frees none.
  pairScratch_.assign(&pairs[0], &pairs[0] + count);
  for (int i = 0; i < count; ++i) pairs[i].m_algorithm = nullptr;
  for (int i = count - 1; i >= 0; --i) {
    cache.removeOverlappingPair(pairScratch_[size_t(i)].m_pProxy0, pairScratch_[size_t(i)].m_pProxy1, getDispatcher());
  }
  std::sort(pairScratch_.begin(), pairScratch_.end(), PairBefore);

  static KeepEveryPair keepAll;
  btOverlapFilterCallback* filter = cache.getOverlapFilterCallback();
  cache.setOverlapFilterCallback(&keepAll);
  for (const btBroadphasePair& held : pairScratch_) {
    btBroadphasePair* pair = cache.addOverlappingPair(held.m_pProxy0, held.m_pProxy1);
    pair->m_algorithm = held.m_algorithm;
    pair->m_internalInfo1 = held.m_internalInfo1;
  }
  cache.setOverlapFilterCallback(filter);
}

void OrderedDynamicsWorld::SortManifolds(btCollisionDispatcher& dispatcher) {
  const int count = dispatcher.getNumManifolds();
  if (count < 2) return;
  btPersistentManifold** manifolds = dispatcher.getInternalManifoldPointer();
  // Insertion sort: stable, allocation-free, and close to linear on last step's order.
  for (int i = 1; i < count; ++i) {
    btPersistentManifold* m = manifolds[i];
    const ManifoldKey key = KeyOf(*m);
    int j = i;
    for (; j > 0 && key < KeyOf(*manifolds[j - 1]); --j) manifolds[j] = manifolds[j - 1];
    manifolds[j] = m;
  }
  // The dispatcher releases a manifold by the index it keeps in it.
  for (int i = 0; i < count; ++i) manifolds[i]->m_index1a = i;
}

}  // namespace plat
