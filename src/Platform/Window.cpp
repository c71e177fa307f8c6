// The main window and the layer's own message queue. SDL's events are pumped into it; message
// boxes never take messages from it, so a destroy posted during a frame waits for the main loop.
#include "Platform/Window.h"

#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "Platform/Headless.h"
#include "Platform/Internal.h"

struct PlatWindow {
    std::string title;
    PlatWndProc proc = nullptr;
    SDL_Window* sdl = nullptr;
};

namespace {

std::deque<PlatMessage> gQueue;
PlatWindow* gMainWindow = nullptr;
std::vector<PlatWindow*> gWindows;
bool gSdlVideo = false;
int gLastActive = -1;  // the last activate posted: focus events repeat, the game should see changes
volatile std::sig_atomic_t gInterrupted = 0;

extern "C" void OnInterrupt(int) { gInterrupted = 1; }

void InstallInterruptHandler() {
    struct sigaction sa {};
    sa.sa_handler = OnInterrupt;
    sigemptyset(&sa.sa_mask);
    // One Ctrl-C asks the game to close; a second one, if the game hangs, ends the process.
    sa.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &sa, nullptr);
}

void PostActive(int active) {
    if (!gMainWindow || active == gLastActive) return;
    gLastActive = active;
    PlatPostMessage(gMainWindow, PLAT_MSG_ACTIVATE, uintptr_t(active), 0);
}

// Headless, nothing is queued and the game waits: the next scripted frame's events are all
// that can still arrive. Without any, the run could never end, so the window is closed.
void HeadlessIdle() {
    if (PlatApplyNextScriptFrame()) return;
    std::fprintf(stderr, "Tavrenix: headless run is waiting with no scripted input left; closing\n");
    if (gMainWindow) PlatPostMessage(gMainWindow, PLAT_MSG_CLOSE, 0, 0);
    else PlatPostQuit(0);
}

}  // namespace

PlatWindow* PlatMainWindowHandle() { return gMainWindow; }
bool PlatWindowHasSdl() { return gSdlVideo && !PlatHeadless(); }
SDL_Window* PlatSdlWindow(PlatWindow* window) { return window ? window->sdl : nullptr; }

PlatWindow* PlatCreateWindow(const char* title, PlatWndProc proc) {
    auto* w = new PlatWindow;
    w->title = title ? title : "";
    w->proc = proc;
    if (!PlatHeadless()) {
        // The layer turns SIGINT into a close itself (SDL would make it a quit event).
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (!gSdlVideo && SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            std::fprintf(stderr, "Tavrenix: SDL video: %s\n", SDL_GetError());
            delete w;
            return nullptr;
        }
        gSdlVideo = true;
        w->sdl = SDL_CreateWindow(w->title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480,
                                  SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
        if (!w->sdl) {
            std::fprintf(stderr, "Tavrenix: SDL window: %s\n", SDL_GetError());
            delete w;
            return nullptr;
        }
    }
    InstallInterruptHandler();
    gWindows.push_back(w);
    if (!gMainWindow) {
        gMainWindow = w;
        // The application is active from the start, as a shown window is.
        PostActive(1);
    }
    return w;
}

void PlatDestroyWindow(PlatWindow* window) {
    if (!window) return;
    std::erase(gWindows, window);
    std::erase_if(gQueue, [window](const PlatMessage& m) { return m.window == window; });
    if (window == gMainWindow) gMainWindow = nullptr;
    if (window->sdl) SDL_DestroyWindow(window->sdl);
    delete window;
}

void PlatShowWindow(PlatWindow* window) {
    if (window && window->sdl) SDL_ShowWindow(window->sdl);
}

void PlatSetFocus(PlatWindow* window) {
    if (window && window->sdl) SDL_RaiseWindow(window->sdl);
}

void PlatPumpEvents() {
    if (gInterrupted) {
        gInterrupted = 0;
        if (gMainWindow) PlatPostMessage(gMainWindow, PLAT_MSG_CLOSE, 0, 0);
        else PlatPostQuit(130);
    }
    if (!gSdlVideo) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                if (gMainWindow) PlatPostMessage(gMainWindow, PLAT_MSG_CLOSE, 0, 0);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    PlatInputLose();
                    PlatInputFocus(false);
                    PostActive(0);
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    PlatInputFocus(true);
                    PostActive(1);
                }
                break;
            case SDL_MOUSEMOTION: PlatInputMotion(e.motion.xrel, e.motion.yrel, 0); break;
            case SDL_MOUSEWHEEL: PlatInputMotion(0, 0, e.wheel.y * 120); break;  // 120 a notch
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                int index = e.button.button == SDL_BUTTON_LEFT     ? 0
                            : e.button.button == SDL_BUTTON_RIGHT  ? 1
                            : e.button.button == SDL_BUTTON_MIDDLE ? 2
                            : e.button.button == SDL_BUTTON_X1     ? 3
                                                                   : -1;
                if (index >= 0) PlatInputButton(index, e.type == SDL_MOUSEBUTTONDOWN);
                break;
            }
            case SDL_RENDER_DEVICE_RESET: PlatDisplayDeviceReset(); break;
            default: break;
        }
    }
}

bool PlatPeekMessage(PlatMessage* message) {
    PlatPumpEvents();
    if (gQueue.empty()) return false;
    if (message) *message = gQueue.front();
    return true;
}

bool PlatGetMessage(PlatMessage* message) {
    for (;;) {
        PlatPumpEvents();
        if (!gQueue.empty()) {
            PlatMessage m = gQueue.front();
            gQueue.pop_front();
            if (message) *message = m;
            return m.kind != PLAT_MSG_QUIT;
        }
        if (PlatHeadless() || !gSdlVideo) HeadlessIdle();
        else SDL_WaitEventTimeout(nullptr, 100);  // wakes for SDL events; a SIGINT within 100 ms
    }
}

void PlatWaitMessage() {
    PlatPumpEvents();
    if (!gQueue.empty()) return;
    if (PlatHeadless() || !gSdlVideo) HeadlessIdle();
    else SDL_WaitEventTimeout(nullptr, 100);
}

intptr_t PlatDispatchMessage(const PlatMessage* message) {
    if (!message || !message->window || !message->window->proc) return 0;
    return message->window->proc(message->window, message->kind, message->wParam, message->lParam);
}

intptr_t PlatDefWindowProc(PlatWindow* window, uint32_t kind, uintptr_t, intptr_t) {
    if (kind == PLAT_MSG_CLOSE) PlatPostMessage(window, PLAT_MSG_DESTROY, 0, 0);
    return 0;
}

void PlatPostMessage(PlatWindow* window, uint32_t kind, uintptr_t wParam, intptr_t lParam) {
    gQueue.push_back(PlatMessage{window, kind, wParam, lParam});
}

void PlatPostQuit(int exitCode) { PlatPostMessage(nullptr, PLAT_MSG_QUIT, uintptr_t(intptr_t(exitCode)), 0); }

void PlatMessageBox(PlatWindow* owner, const char* text, const char* title, PlatBoxIcon icon) {
    if (!text) text = "";
    if (!title) title = "";
    std::fprintf(stderr, "%s: %s\n", title, text);
    std::fflush(stderr);
    if (PlatHeadless()) return;
    Uint32 flags = icon == PLAT_ICON_STOP ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    // The box needs the system cursor; the mouse is taken back afterwards.
    PlatInputSuspendGrab();
    SDL_ShowSimpleMessageBox(flags, title, text, owner ? owner->sdl : nullptr);
    PlatInputResumeGrab();
}

void PlatDebugOutput(const char* text) {
    if (!text) return;
    std::fputs(text, stderr);
    std::fflush(stderr);
}

void PlatResetMessages() {
    while (!gWindows.empty()) PlatDestroyWindow(gWindows.back());  // a test's next window is the main one
    gQueue.clear();
    gLastActive = -1;
    gInterrupted = 0;
}
