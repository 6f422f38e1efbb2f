#pragma once
// The language the widgets paint in. Widgets ask here when they paint or build texts, so the
// program-wide language flag is read in one place.

bool IsChineseUi();
