#pragma once
// The texts of the victory and defeat conditions by condition id, as the conditions box draws
// them; entry 0 is no text.
inline constexpr int CONDITION_TEXT_COUNT = 46;

// Johab, indexed by the condition ids of the stage info rows.
extern const char* const ConditionTextTable[CONDITION_TEXT_COUNT];

