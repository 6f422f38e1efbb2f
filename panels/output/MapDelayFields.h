#pragma once
// The output page's delay fields on the car and the speaker-group delay links. They never show
// on this page (the level and delay page is where the user sees them), but they follow the map:
// each output with a role owns the field of its place, whose spin holds the output's delay, and
// a committed field hands its output to the page's delay path.
#include <QObject>
#include <array>
#include <functional>

#include "panels/CarMap.h"
#include "panels/NumField.h"

class CBtnPng;
class CKTV_Data;
class QWidget;

class CMapDelayFields : public QObject {
  Q_OBJECT
 public:
  // The fields start in nUnit (1 ms, 2 cm, 3 inch); delayChanged(n) runs the page's delay
  // change of output n (which reads n's strip).
  CMapDelayFields(CKTV_Data& data, QWidget* pPage, int nUnit,
                  std::function<void(int)> delayChanged);

  // Output n's entry takes the field of nRole's place (none for role 0 or a role without a
  // field); the field's spin holds n.
  void Bind(int nRole, int nOutput);
  // Each output's delay into the spin of its field; a later output on a shared field wins.
  void ShowDelays();
  // The field (0..14) of output n's entry; -1 for none.
  int FieldOfOutput(int nOutput) const;
  const lumora::panels::NumField& Field(int k) const {
    return m_fields[static_cast<std::size_t>(k)];
  }

  void OnDelayField(int k);
  void OnSpinDelta(int nSpinId, int nDelta);
  void OnDelayLink(int nButton);

 private:
  void SetGroupDelayReadOnly(lumora::panels::CarGroup group);

  CKTV_Data& m_data;
  std::function<void(int)> m_delayChanged;
  // The unit the fields were made in: they keep it whatever the page's unit becomes.
  int m_nUnit = 1;
  std::array<lumora::panels::NumField, lumora::panels::kDelayFields> m_fields{};
  std::array<CBtnPng*, 12> m_links{};  // 6800..6811
  std::array<int, lumora::panels::kCarOutputs> m_entry{};
};
