#pragma once
// The blend kernel library: colour-key copy, constant alpha, keyed alpha, screen, darken and
// dodge over blocks of RGB 555 or RGB 565 pixels, each in the forms the processor class picks
// (per-pixel table lookups, or groups of four pixels), clipped to the kernel window.
#include <cstdint>

enum CpuClass : int32_t {
    CPU_OTHER = 0,
    CPU_PENTIUM = 1,
    CPU_PENTIUM_PRO = 2,
    CPU_PENTIUM_MMX = 3,
    CPU_PENTIUM_II = 4,
};

extern int32_t gCpuClass;
extern int32_t gIs565;
extern int32_t gKernelPitch;      // destination row length in pixels
extern int32_t gKernelClipWidth;  // destination clip window
extern int32_t gKernelClipHeight;
extern uint8_t gAlphaTable[32][32][32];  // [source][destination][alpha]
extern uint8_t gScreenTable[32][32];     // [destination][source]
extern uint8_t gDarkenTable[32][32];
extern uint8_t gDodgeTable[32][32];

// Blit arguments: destination base (pixel (0, 0) of the clip window, gKernelPitch pixels a
// row), the block's first source pixel, the block's position and size, the source pitch in bytes.
void ColorKeyBlt(uint8_t* base, const uint8_t* src, int32_t x, int32_t y, int32_t width, int32_t height,
                 int32_t srcPitch, uint16_t key);
void AlphaBlt(uint8_t* base, const uint8_t* src, int32_t x, int32_t y, int32_t width, int32_t height, int32_t srcPitch,
              int32_t alpha);
void ColorKeyAlphaBlt(uint8_t* base, const uint8_t* src, int32_t x, int32_t y, int32_t width, int32_t height,
                      int32_t srcPitch, int32_t alpha, uint16_t key);
void ScreenBlt(uint8_t* base, const uint8_t* src, int32_t x, int32_t y, int32_t width, int32_t height,
               int32_t srcPitch);
void DarkenBlt(uint8_t* base, const uint8_t* src, int32_t x, int32_t y, int32_t width, int32_t height,
               int32_t srcPitch);
void DodgeBlt(uint8_t* base, const uint8_t* src, int32_t x, int32_t y, int32_t width, int32_t height, int32_t srcPitch);

// 0 nothing visible, 1 left clipped, 8 not clipped horizontally, 10 right clipped.
int32_t ClipBlit(const uint8_t** src, int32_t* x, int32_t* y, int32_t* width, int32_t* height, int32_t* srcPitch);
// The class of a processor signature (CPUID function 1, EAX); DetectCpuClass reads this
// machine's into gCpuClass.
int32_t CpuClassOfSignature(uint32_t signature);
int32_t DetectCpuClass();
void BuildAlphaTable();
void BuildScreenTable();
void BuildDarkenTable();
void BuildDodgeTable();

class BlendKernels {
public:
    BlendKernels(int32_t is565, int32_t width, int32_t height);
    virtual ~BlendKernels();

    void SetPitch(int32_t pitch, int32_t clipWidth);
    void SetCpuClass(int32_t cpuClass);
    int32_t GetCpuClass();
    void Set565(int32_t flag);
    int32_t Get565();

    void ColorKeyBlt(uint8_t* base, const uint8_t* src, int32_t x, int32_t y, int32_t width, int32_t height,
                     int32_t srcPitch, uint16_t key);
    void AlphaBlt(uint8_t* base, const uint8_t* src, int32_t x, int32_t y, int32_t width, int32_t height,
                  int32_t srcPitch, int32_t alpha);
    void ColorKeyAlphaBlt(uint8_t* base, const uint8_t* src, int32_t x, int32_t y, int32_t width, int32_t height,
                          int32_t srcPitch, int32_t alpha, uint16_t key);
    void ScreenBlt(uint8_t* base, const uint8_t* src, int32_t x, int32_t y, int32_t width, int32_t height,
                   int32_t srcPitch);
    void DarkenBlt(uint8_t* base, const uint8_t* src, int32_t x, int32_t y, int32_t width, int32_t height,
                   int32_t srcPitch);
    void DodgeBlt(uint8_t* base, const uint8_t* src, int32_t x, int32_t y, int32_t width, int32_t height,
                  int32_t srcPitch);
};
