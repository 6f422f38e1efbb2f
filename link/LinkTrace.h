// The link's trace lines: a logging category that is off unless QT_LOGGING_RULES turns it on.
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcLink)
