#pragma once
// A decoded save file as plain text, one value or record a line, for save-dump and its tests.
#include <string>

#include "Story/SaveFile.h"

std::string DumpSave(const SaveData& save);
