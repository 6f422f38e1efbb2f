#pragma once
// Fonts of the skinned widgets: the face and pixel height the layouts were drawn for, mapped once
// onto installed faces (Arial -> Liberation Sans, SimSun -> a Chinese face, Verdana -> DejaVu
// Sans).
#include <QFont>
#include <QString>

// A font of the given face, pixel height and weight (100..900, 400 normal, 700 bold).
// A face that resolves to none of its substitutes is logged once.
QFont SkinFont(const QString& strFace, int nPixelHeight, int nWeight = 400);

// The faces for captions in each language.
QFont SkinCaptionFont(bool bChinese, int nPixelHeight, int nWeight = 400);
