#pragma once
// Helpers of the widget tests: language switch, screenshots, pixel probes.
#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

// Switches the interface language the widgets paint in.
void SetChineseUi(bool bOn);

// Renders a widget (with what its parent shows beneath it) into an image.
QImage Shot(QWidget* w);
// Saves an image under the test artefact folder as NAME.png.
void SaveArtefact(const QImage& img, const QString& name);
