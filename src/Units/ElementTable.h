#pragma once
// Damage multipliers by element: row = attack element code / 2, column = defence element code.
// Columns 2k and 2k+1 hold the same value; columns 32 and 33 hold 0.
constexpr int ELEMENT_ROWS = 16;
constexpr int ELEMENT_COLUMNS = 34;

extern const double ElementTable[ELEMENT_ROWS][ELEMENT_COLUMNS];

// An element code is even, 0 to 30.
bool IsElementCode(int code);

// The multiplier of an attack element against a defence element; 1 (no change) when either
// code is not an element code, since codes may come from files or scripts.
double ElementFactor(int attackCode, int defenceCode);
