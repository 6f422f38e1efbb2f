#pragma once
// The limiter and compressor dialog: the dynamics of all eight outputs at once (limiter level,
// attack and release, compressor level, ratio, attack and release, and a transfer graph each),
// and the noise gate of music input 1. Every accepted edit goes into the model at once; the
// model copies limiter and ratio values to the outputs of the same link group and marks them for
// sending, and the dialog shows the copies. Return and Escape do not close it.
//
// The compressor's level, attack and release are not kept by the parameter set: their fields are
// shown disabled, so no value is accepted that nothing stores.
#include <QDialog>
#include <array>
#include <cstdint>

#include "panels/NumField.h"
#include "panels/PageServices.h"

class CCOM_EXT_LIMStatic;
class CFontStatic;
class CKTV_Data;
class CKTV_OutData;
class CNumEdit;
class CNumSpin;
class QComboBox;
class QGroupBox;

class CCurSYSDlg : public QDialog, public lumora::ModelEventSink {
  Q_OBJECT
 public:
  // The template's size in dialog units of Arial 8.
  static constexpr int kWidthDlu = 730, kHeightDlu = 271;

  explicit CCurSYSDlg(const lumora::PageServices& services, QWidget* parent = nullptr);
  ~CCurSYSDlg() override;

  // A parameter set read or loaded while the dialog is open is shown at once.
  void OnModelEvent(const lumora::ModelNotice& notice) override;

  // ---- Handlers, one per field pair (the edit's and the spin's notices run the same one).
  void OnLimiterLevel(int n);
  void OnLimiterAttack(int n);
  void OnLimiterRelease(int n);
  void OnCompressorLevel(int n);
  void OnCompressorRatio(int n);
  void OnCompressorAttack(int n);
  void OnCompressorRelease(int n);
  void OnNoiseGate();
  void OnInputSide(int k, int nItem);

  // The control with a template id, for the tests and the screenshots.
  QWidget* Control(int nId) const;

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  using Field = lumora::panels::NumField;
  // The seven field pairs of an output, in the template's order.
  enum FieldKind {
    kLimLevel,
    kLimAttack,
    kLimRelease,
    kCompLevel,
    kCompRatio,
    kCompAttack,
    kCompRelease,
    kFieldKinds
  };

  void BuildControls();
  void InitChannelControls();
  void LoadValues();
  Field MakeField(int nEditId, int nSpinId, NumKind nKind, double dScale, double dOffset,
                  const char* pszUnit, int nLower, int nUpper);
  CKTV_OutData& Out(int n) const;
  // Shows output n's value of a kind on every other output of its link group.
  void Mirror(int n, FieldKind kind);
  int ModelValue(int n, FieldKind kind) const;

  lumora::PageServices m_services;
  CKTV_Data& m_data;
  CKTV_OutData* m_pOut = nullptr;
  std::array<std::array<Field, kFieldKinds>, 8> m_fields{};
  std::array<CCOM_EXT_LIMStatic*, 8> m_graphs{};
  Field m_noiseGate;
  QComboBox* m_comboSource = nullptr;
  std::array<QComboBox*, 6> m_comboAttackScale{};
  std::array<QComboBox*, 6> m_comboSide{};
  std::array<QGroupBox*, 8> m_groups{};
  std::uint8_t m_byAuxMix[8] = {};
};
