#pragma once
// Bullet's world, stepped in an order that depends on nothing but the bodies' creation order.
//
// The broadphase balances its tree by node address, so the order in which it finds new touching
// pairs follows the heap layout (a longer data-folder path is enough to change it). That order is
// the order of narrowphase, of the islands' unions and so of the solver's constraints: a pile of
// loose pieces settles differently from one run to the next. After each broadphase pass this
// world puts the pairs in order of their proxies' ids, keeping each pair's collision algorithm
// (and its warm-started contacts).
#include <vector>

#include <btBulletDynamicsCommon.h>

namespace plat {

class OrderedDynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  void computeOverlappingPairs() override;

 private:
  void SortPairs(btOverlappingPairCache& cache);

  std::vector<btBroadphasePair> scratch_;  // reused each step: no allocation once it has grown
};

}  // namespace plat
