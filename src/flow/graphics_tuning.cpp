/*
 * Turns memory and screen size into display settings; 2048 MB at 1080x1920 gives level 0, hidden
 * light and 540x960.
 */
#include "flow/graphics_tuning.h"

GraphicsTuning GraphicsTuningFor(int memoryMB, int screenWidth, int screenHeight) {
  GraphicsTuning t;
  t.hideLight = memoryMB <= 4096;
  if (memoryMB > 4096) {
    t.qualityLevel = 1;
    return t;
  }
  const float scale = memoryMB > 2048 ? 0.8f : 0.5f;
  t.qualityLevel = 0;
  t.changeResolution = true;
  t.width = int(float(screenWidth) * scale);
  t.height = int(float(screenHeight) * scale);
  return t;
}
