#include "Story/ScriptActors.h"

ScriptActors* gScriptActors = nullptr;

ScriptActors::ScriptActors() = default;
ScriptActors::~ScriptActors() = default;

void ScriptActors::Update() {}

void ScriptActors::Draw() {}
