#pragma once
// The script-driven characters of a stage. Minimal for now: an empty actor list.
#include <cstdint>

class ScriptActors {
public:
    ScriptActors();
    ~ScriptActors();
    ScriptActors(const ScriptActors&) = delete;
    ScriptActors& operator=(const ScriptActors&) = delete;

    void Update();
    void Draw();
};

extern ScriptActors* gScriptActors;
