#pragma once
// Components that want to hear when a joint on their object breaks implement this.
namespace plat {

class JointBreakListener {
 public:
  virtual ~JointBreakListener() = default;
  // The joint's break force; the joint is destroyed after this returns.
  virtual void OnJointBreak(float breakForce) = 0;
};

}  // namespace plat
