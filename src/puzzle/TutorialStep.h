#pragma once

namespace puzzle {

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

// The enumerator's name, as the automation state reports it.
constexpr const char* TutorialStepName(TutorialStep step) {
  switch (step) {
    case TutorialStep::NA: return "NA";
    case TutorialStep::Move_Dice_1: return "Move_Dice_1";
    case TutorialStep::Move_Dice_2_1: return "Move_Dice_2_1";
    case TutorialStep::Click_Dice_1_2: return "Click_Dice_1_2";
    case TutorialStep::Move_Dice_1_2: return "Move_Dice_1_2";
    case TutorialStep::Show_Popup: return "Show_Popup";
    case TutorialStep::Done: return "Done";
  }
  return "NA";
}

}  // namespace puzzle
