/*
 * Selects a quarter or a half turn for Arrows::Rotate.
 */
#pragma once
enum class ArrowRotateType : int { NinetyDegree = 0, Half = 1 };
