#pragma once
// What the pages show that is no part of the parameter set: the output the output page edits,
// the input the input page edits (it follows the input type the device plays) and the unit the
// delays are shown in. The view owns one; the pages ask and tell it through their services, so
// two pages built on one ViewState always agree on what is selected.

namespace lumora {

class ViewState {
 public:
  static constexpr int kOutputs = 8;
  // Inputs 0..5, and 6 for "no input" (the device or a file may report it).
  static constexpr int kLastInput = 6;
  // Delay units: 1 ms, 2 cm, 3 inch.
  static constexpr int kFirstDelayUnit = 1, kLastDelayUnit = 3;

  int CurrentOutput() const { return m_nOutput; }
  int CurrentInput() const { return m_nInput; }
  int DelayUnit() const { return m_nDelayUnit; }

  // Each keeps the value it had and answers false for one out of range: the pages index their
  // output, input and unit arrays with these values without checking them again.
  bool SelectOutput(int nOutput) { return Take(m_nOutput, nOutput, 0, kOutputs - 1); }
  bool SelectInput(int nInput) { return Take(m_nInput, nInput, 0, kLastInput); }
  bool SetDelayUnit(int nUnit) {
    return Take(m_nDelayUnit, nUnit, kFirstDelayUnit, kLastDelayUnit);
  }

 private:
  static bool Take(int& nField, int nValue, int nFirst, int nLast) {
    if (nValue < nFirst || nValue > nLast) return false;
    nField = nValue;
    return true;
  }

  int m_nOutput = 0;
  int m_nInput = 0;
  int m_nDelayUnit = kFirstDelayUnit;
};

}  // namespace lumora
