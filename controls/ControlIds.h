#pragma once
// Every control carries the id its window's layout gives it, so tests and lumora-shots find it
// by id. The skinned controls keep theirs from construction; a plain Qt widget gets one with
// SetControlId (the "ctrlId" property).
class QWidget;

namespace lumora::controls {

void SetControlId(QWidget& w, int nId);
// The control's id, 0 when it has none.
int ControlId(const QWidget& w);

}  // namespace lumora::controls
