#pragma once
// What the back key and the turn key do. Back closes the popup on top; with none, it pauses a
// game in play, and on Home asks whether to leave. Turn turns the pair in the tray as a tap does.
class KeyboardShortcuts {
 public:
  static void Install();
};
