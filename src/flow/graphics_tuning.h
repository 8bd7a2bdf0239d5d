#pragma once
// Graphics and light settings chosen by the device's memory: big devices get the better
// quality level at full resolution; smaller ones the cheap level at a reduced resolution, and
// the scene's light is replaced by plain white ambient light.
struct GraphicsTuning {
  int qualityLevel = 1;
  bool changeResolution = false;
  int width = 0;
  int height = 0;
  bool hideLight = false;
};

GraphicsTuning GraphicsTuningFor(int systemMemoryMB, int screenWidth, int screenHeight);
