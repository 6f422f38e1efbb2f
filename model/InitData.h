// Start-up defaults of the parameter model: the device image, the speaker roles and groups, the
// input-source table, the output copy state and the view-state numbers. Runs once at start-up,
// before any window, model object or other thread exists.
#pragma once

void InitData();

namespace lumora::model {

// A start-up default that a higher layer owns (the frame header bytes of the staging frame, the
// connection read list). InitData runs every step added, in the order added, where those defaults
// belong: after the view-state numbers, before the roles. Add steps before InitData runs.
using InitDataStep = void (*)();
void AddInitDataStep(InitDataStep step);

// The factory speaker roles of outputs 1..8.
inline constexpr int kDefaultRoles[8] = {6, 12, 15, 18, 22, 23, 0, 0};

}  // namespace lumora::model
