// The slider that may follow a filter while the response graph drags it. The model only knows
// this interface; the bitmap slider of the controls layer implements it.
#pragma once

class FilterSlider {
 public:
  virtual ~FilterSlider() = default;
  // Moves the slider to a crossover frequency in Hz.
  virtual void SetFrequency(int nHz) = 0;
  // Moves the slider to a displayed value (a band's gain code, 200 = 0 dB).
  virtual void SetValue(int nValue) = 0;
};
