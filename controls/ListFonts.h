#pragma once
// The font of the coloured report lists' cells and titles, by the interface language.
#include <QFont>

QFont ListCellFont();
