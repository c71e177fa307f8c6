#include "Shell/AppShell.h"

#include <climits>

#include "Engine/BitmapText.h"
#include "Engine/Display.h"
#include "Engine/FrameClock.h"
#include "Engine/GameState.h"
#include "Engine/Random.h"
#include "Hardware/CdPlayer.h"
#include "Hardware/SoundManager.h"
#include "Platform/Headless.h"
#include "Platform/Registry.h"
#include "Platform/Time.h"
#include "Platform/Window.h"
#include "Shell/GameMode.h"
#include "Story/TitleMenu.h"

int32_t gAppActive = 0;

namespace {

constexpr const char* kInstallKey = "HKEY_LOCAL_MACHINE\\Software\\Kelvarin\\Tavrenix";
constexpr const char* kNotInstalledText = "타브레닉스가 설치되어있지 않습니다.\n다시 인스톨 해주세요.";

// A run that reported a fatal error ends with its own status, whatever path it ends by, so a
// calling script can tell it from a good run.
int ExitCode(int code) { return code == 0 && gFatalErrorReported ? EXIT_AFTER_FATAL_ERROR : code; }

int RunProgram() {
    if (!CheckInstalled()) {
        PlatMessageBox(gMainWnd, kNotInstalledText, "TAVRENIX", PLAT_ICON_QUESTION);
        return 1;
    }
    if (!CreateMainWindow()) return 0;
    if (!InitDisplay(CANVAS_WIDTH, CANVAS_HEIGHT, 16)) return 0;
    if (!InitInput()) return 0;
    LoadFonts();
    gLastTick = PlatTickCount();
    const std::optional<uint32_t> seed = PlatSeedSetting();
    Srand(seed ? *seed : static_cast<uint32_t>(PlatCalendarSeconds()));
    gGameMode = MODE_OPENING;

    // Messages always go before frames; no frame runs while the application is inactive.
    PlatMessage message;
    for (;;) {
        if (PlatPeekMessage(&message)) {
            if (!PlatGetMessage(&message)) return static_cast<int>(message.wParam);
            PlatDispatchMessage(&message);
        } else if (gAppActive == 1) {
            GameFrame();
        } else {
            PlatWaitMessage();
        }
    }
}

}  // namespace

int WinMain(int, char**) { return ExitCode(RunProgram()); }

int CheckInstalled() {
    // Only that the value exists and fits the 128-byte buffer matters, not what it says.
    char* buffer = new char[128];
    const PlatRegResult result = PlatReadRegistry(kInstallKey, "Version", buffer, 128);
    delete[] buffer;
    return result == PLAT_REG_FOUND ? 1 : 0;
}

int CreateMainWindow() {
    PlatWindow* window = PlatCreateWindow("Tavrenix", MainWndProc);
    if (window == nullptr) {
        FatalError("Window couldn't be created!!!");
        return 0;
    }
    gMainWnd = window;
    PlatShowWindow(window);
    PlatSetFocus(window);
    return 1;
}

intptr_t MainWndProc(PlatWindow* window, uint32_t kind, uintptr_t wParam, intptr_t lParam) {
    switch (kind) {
    case PLAT_MSG_ACTIVATE:
        gAppActive = static_cast<uint32_t>(wParam) != 0 ? 1 : 0;
        AcquireInput();
        return 1;
    case PLAT_MSG_DESTROY:
        // The stage script, world map, market and save/load screen end with the process.
        delete gCdPlayer;
        gCdPlayer = nullptr;
        DeleteTitleMenu(gTitleMenu);
        delete gSoundManager;
        gSoundManager = nullptr;
        ReleaseFonts();
        ShutdownDisplay();
        ReleaseInput();
        PlatTrace("teardown");
        PlatPostQuit(0);
        return PlatDefWindowProc(window, kind, wParam, lParam);
    default:
        return PlatDefWindowProc(window, kind, wParam, lParam);
    }
}

int32_t ParseLeadingNumber(const char* text, int32_t fallback) {
    if (text == nullptr) return fallback;
    while (*text != '\0' && (*text < '0' || *text > '9')) ++text;
    int32_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        const int32_t digit = *text - '0';
        if (value > (INT32_MAX - digit) / 10) break;  // the next digit would overflow: stop here
        value = value * 10 + digit;
    }
    return value != 0 ? value : fallback;
}
