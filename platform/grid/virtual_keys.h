#pragma once

class QKeyEvent;

namespace zevaro::grid {

// Key codes as the controls' key notices give them (the Windows virtual-key
// numbers: Enter 13, Escape 27, Delete 46, letters and digits their upper-case
// character codes); 0 for a key without one.
enum VirtualKey : int {
  kKeyBack = 8,
  kKeyTab = 9,
  kKeyReturn = 13,
  kKeyEscape = 27,
  kKeyPageUp = 33,
  kKeyPageDown = 34,
  kKeyEnd = 35,
  kKeyHome = 36,
  kKeyLeft = 37,
  kKeyUp = 38,
  kKeyRight = 39,
  kKeyDown = 40,
  kKeyInsert = 45,
  kKeyDelete = 46,
  kKeyF2 = 113,
};

int virtualKeyCode(const QKeyEvent& event);

}  // namespace zevaro::grid
