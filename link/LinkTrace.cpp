/*
 * Defines category lumora.link; its debug and info lines stay off by default.
 */
#include "link/LinkTrace.h"

Q_LOGGING_CATEGORY(lcLink, "lumora.link", QtWarningMsg)
