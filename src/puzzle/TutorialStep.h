#pragma once
// The guided first game's progress; several pieces act only once it is Done.
enum class TutorialStep : int {
  NA = 0,
  Move_Dice_1 = 1,
  Move_Dice_2_1 = 2,
  Click_Dice_1_2 = 3,
  Move_Dice_1_2 = 4,
  Show_Popup = 5,
  Done = 6,
};
