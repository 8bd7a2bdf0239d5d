#pragma once
// Units and kinds shared by the vehicle package.

enum class MeasurementSystem { KM = 0, Mile = 1 };

// No behaviour depends on the vehicle type; it labels templates.
enum class VehicleType { None = 0, Car = 1, CarWithTrailer = 2, Truck = 3, Trailer = 4, TruckWithTrailer = 5 };

// Which wheels drive is decided by each wheel's DriveWheel flag; this only labels templates.
enum class DriveType { FWD = 0, RWD = 1, AWD = 2 };

class C {
 public:
  static constexpr float KPHMult = 3.6f;
  static constexpr float MPHMult = 2.2369363f;
  // Preference key of the chosen camera view.
  static constexpr const char* CameraIndex = "CameraIndex";
};
