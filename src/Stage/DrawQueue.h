#pragma once
// The draw queue of a stage frame: sprite requests with a depth key, drawn in ascending key
// order (keys compared unsigned; among equal keys the later request first).
#include <cstdint>

class Surface;

struct DRAWNODE {
    DRAWNODE* next;
    DRAWNODE* prev;
    uint32_t key;  // depth + 200 in 32-bit arithmetic: a depth below -200 wraps high
    int32_t adjust[4];  // left, top, right, bottom source adjustment; all 0 for a whole frame
    int16_t mode;
    int32_t x;
    int32_t y;
    uint32_t frame;
    Surface* surface;  // not owned
};

extern DRAWNODE* gDrawQueue;  // the sentinel; null while no stage scene exists
extern uint32_t gDrawQueueCount;

void QueueDraw(int16_t mode, int32_t depth, int32_t x, int32_t y, uint32_t frame, Surface* surface);
void QueueDrawPart(int16_t mode, int32_t depth, int32_t x, int32_t y, int32_t left, int32_t top, int32_t right,
                   int32_t bottom, uint32_t frame, Surface* surface);
void FlushDrawQueue();

// Making and dropping the queue (the stage scene's build and teardown).
void CreateDrawQueue();
void DestroyDrawQueue();
