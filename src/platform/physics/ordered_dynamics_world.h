#pragma once
// Bullet's world, stepped in an order that depends on nothing but the bodies' creation order.
//
// The broadphase balances its tree by node address, so the order in which it finds new touching
// pairs follows the heap layout (a longer data-folder path is enough to change it), and pairs and
// contact manifolds are removed by swapping the last one into the gap. Those orders decide which
// stale pairs the broadphase drops, how bodies are joined into islands and the order of the
// solver's constraints: a pile of loose pieces settled differently from one run to the next.
// Around each broadphase pass this world puts the pairs in order of their proxies' ids, and after
// the narrowphase it puts the manifolds in order of their bodies, keeping every collision
// algorithm and its warm-started contacts.
#include <vector>

#include <btBulletDynamicsCommon.h>

namespace plat {

class OrderedDynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  void computeOverlappingPairs() override;
  void performDiscreteCollisionDetection() override;

 private:
  void SortPairs(btOverlappingPairCache& cache);
  void SortManifolds(btCollisionDispatcher& dispatcher);

  std::vector<btBroadphasePair> pairScratch_;  // reused each step: no allocation once grown
};

}  // namespace plat
