#pragma once
// The ending scene. Nothing constructs it (no mode enters MODE_ENDING); minimal for now: its
// ending is over at once.
#include <cstdint>

class EndingScene {
public:
    EndingScene() = default;
    EndingScene(const EndingScene&) = delete;
    EndingScene& operator=(const EndingScene&) = delete;

    // Draws onto the canvas (the caller presents). When the ending is over it deletes itself
    // through gEndingScene and returns to the title.
    void Run();
};

extern EndingScene* gEndingScene;
