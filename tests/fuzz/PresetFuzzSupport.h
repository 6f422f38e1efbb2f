// Shared by the preset-file fuzz targets.
#pragma once

#include "model/DeviceImage.h"
#include "model/PresetLock.h"

// An all-zero preset that is not locked: what the image holds before each input.
inline const PresetImage& OpenPreset() {
  static const PresetImage preset = [] {
    PresetImage p{};
    p.data()[lumora::model::kLockMarkerOffset] = lumora::model::kUnlockedMarker;
    return p;
  }();
  return preset;
}
