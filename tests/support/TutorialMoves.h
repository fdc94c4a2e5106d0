#pragma once
// The guided first game's right moves, as driver lines: the line into each step and the wait
// after it until that step's move is armed. The first enters the Play scene; a run that starts
// the game from the home screen's Play button begins at the second.
struct TutorialMove {
  const char* line;
  const char* settle;
};

inline constexpr TutorialMove kTutorialMoves[] = {
    {"scene Play", "wait 1.2"},      // Move_Dice_1: dragging allowed once the hand has reached the tray
    {"drag tray 2,2", "wait 2.2"},   // Move_Dice_2_1
    {"drag tray 3,1", "wait 3.6"},   // Click_Dice_1_2: tapping allowed after the first tap loop
    {"tap tray", "wait 1.2"},        // Move_Dice_1_2
    {"drag tray 2,3", "wait 2.5"},   // Show_Popup, its panel shown
};
