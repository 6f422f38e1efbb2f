#pragma once
// The work of lumora-shots, callable in-process: returns the exit status (0 written, 1 a refused
// preset file, 2 wrong arguments) and prints the program's message of a refusal to stderr.
// A QApplication must exist.
#include <QStringList>

namespace lumora::shots {

int RunShots(const QStringList& args);

}  // namespace lumora::shots
