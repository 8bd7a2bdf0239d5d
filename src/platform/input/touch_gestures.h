#pragma once
// The touch-gesture service the game asks for the fingers on the screen. It counts only fingers
// whose press did not land on an interface control, so tapping a button never drives the car.
//
// Initialize() is the start-up initialiser: it sets the service up once (later calls do nothing)
// and logs that it did.
namespace plat {

class TouchGestures {
 public:
  static void Initialize();
  static bool initialized();
  static int FingerCount();
  // Forgets the initialisation (tests).
  static void ResetForTests();
};

}  // namespace plat
