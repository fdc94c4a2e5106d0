/*
 * Lets a caller choose between a quarter and a half turn.
 */
#pragma once

namespace puzzle {

enum class ArrowRotateType : int { NinetyDegree = 0, Half = 1 };

}  // namespace puzzle
