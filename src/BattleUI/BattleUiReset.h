#pragma once
// The battle interface's share of the stage-start reset: the spell waves, the opening popup's
// growth and the character screen's blink timer.
void ResetBattleUiStageState();
