/*
 * Shows one cut-scene line at a time: Say prepares the text, portrait, name, voice and time limit,
 * then Update draws the line each frame and ages it until input or time closes it. Closing clears
 * the stage script's busy flag and stops the voice. The route question takes the same path, but
 * only a point inside an answer lets it go, and that point is the battle menu's cursor, so without
 * a battle menu it stays open.
 */
#include "Story/DialogueBox.h"

#include <cstdio>

#include "BattleUI/BattleMenu.h"
#include "Engine/BitmapText.h"
#include "Engine/Display.h"
#include "Engine/EffectBlitters.h"
#include "Engine/FatalError.h"
#include "Engine/FrameClock.h"
#include "Engine/GameState.h"
#include "Engine/InputState.h"
#include "Engine/Surface.h"
#include "Hardware/SoundManager.h"
#include "Stage/StageSequence.h"
#include "Story/PortraitTable.h"
#include "Story/StageScript.h"
#include "Units/CharacterTable.h"

DialogueBox* gDialogueBox = nullptr;
double gDialogueBlink = 0;
const char* gDialogueSpeakerName = "";
int32_t gDialogueChoiceHover = 0;

namespace {

// A line without a voice waits 10 seconds; a voice that could not be measured 10000.
constexpr double kSilentLineMs = 10000.0;
// Counted in seconds, unlike the constant above: Say multiplies it by 1000, so such a line may
// stay open for 10,000,000 ms.
constexpr double kNoVoiceSeconds = 10000.0;
constexpr int32_t kMessageVoice = 1001;

// Bottom layout, canvas pixels.
constexpr PlatRect kBoxRect = {0, 1, 608, 109};
constexpr int32_t kBoxX = 15, kBoxY = 343;
constexpr PlatRect kPortraitRect = {0, 0, 170, 200};
constexpr int32_t kPortraitX = 410, kPortraitY = 249;
constexpr int32_t kClickX = 381, kClickY = 410, kClickSize = 35;
constexpr PlatRect kNameBarRect = {0, 0, 107, 15};
constexpr int32_t kNameBarX = 48, kNameBarY = 328;
constexpr int32_t kNameX = 65, kNameY = 330;
constexpr int32_t kTextX = 65, kTextY = 370, kLineStep = 20;

constexpr uint32_t kKeyed = BLTFAST_SRCCOLORKEY | BLTFAST_WAIT;

Surface* LoadRequired(const char* file, const char* message) {
    auto* picture = new Surface(file, 1);
    if (picture->GetSurface() == nullptr) FatalError(message);
    return picture;
}

}  // namespace

DialogueLines SplitDialogueText(const char* text) {
    DialogueLines lines;
    if (text == nullptr) return lines;
    int32_t row = 0;
    // The third separator ends the split as well, so whatever follows it is dropped: "a^b#c^d"
    // gives a, b and c.
    for (const char* p = text; *p != '\0' && row < DIALOGUE_LINES;) {
        const auto byte = static_cast<uint8_t>(*p);
        if (byte == '^' || byte == '#') {
            ++row;
            ++p;
            continue;
        }
        // A lead byte takes its trail byte with it, which may look like a separator.
        const std::size_t width = byte >= 0x80 && p[1] != '\0' ? 2 : 1;
        std::string& line = lines.line[row];
        // A character that would pass the limit is left out whole, never halved: with 255 bytes
        // held, a two-byte character is skipped.
        if (line.size() + width <= DIALOGUE_LINE_BYTES) line.append(p, width);
        p += width;
    }
    return lines;
}

int32_t DialoguePortraitNumber(int32_t speaker, int32_t expression) {
    if (speaker < 0 || speaker >= PORTRAIT_SPEAKERS || expression < 0 || expression >= PORTRAIT_EXPRESSIONS)
        return PORTRAIT_BLANK;
    const int32_t base = PortraitTable[speaker][expression];
    if (speaker < PORTRAIT_SHIFT_SPEAKERS && gFinalRoute == 0) {
        // The alternate costume is tested before the stage rule, so speaker 2 is shifted once, not
        // twice, when both hold.
        if (gAltCostume != 0) return base + PortraitShiftTable[speaker];
        if (gStage >= 25 && speaker == 2) return base + PortraitShiftTable[2];
        return base;
    }
    // With gFinalRoute set, the alternate costume no longer counts. Speaker 2 with expression 1
    // gets base + 3, with expression 3 the base alone.
    return base + (speaker == 2 && expression < 3 ? 3 : 0);
}

int32_t DialogueAnswerAt(int32_t x, int32_t y) {
    // The edges are exclusive: x runs from 61 to 369, y from 367 to 385 for answer 1 and from 407
    // to 425 for answer 2. These bands lie around text rows 0 and 2, drawn at y 370 and 410, and
    // must move with them.
    if (x <= 60 || x >= 370) return 0;
    if (y > 366 && y < 386) return 1;
    if (y > 406 && y < 426) return 2;
    return 0;
}

DialogueBox::DialogueBox() {
    boxPicture = LoadRequired(".\\Common\\Spr\\dialogue.kvb", "Dialogue Surface Create failed.");
    clickIcon = LoadRequired(".\\Common\\Spr\\click.kvb", "Twin Surface Create failed.");
    nameBar = LoadRequired(".\\Common\\Spr\\namebar.kvb", "Nbar Surface Create failed.");
    if (gSoundManager != nullptr) {
        gSoundManager->PlayVoice(kMessageVoice);
        gSoundManager->StopVoice();
    }
}

DialogueBox::~DialogueBox() {
    for (PortraitSlot& slot : portraits) DeleteSurface(slot.picture);
    DeleteSurface(nameBar);
    DeleteSurface(clickIcon);
    DeleteSurface(boxPicture);
}

// A portrait is read from disk on first use and kept until the destructor, so later lines with the
// same face cost no load. A uint8_t number cannot leave the 256 slots; number 7 opens ch007.kvb.
void DialogueBox::LoadPortrait(uint8_t number) {
    PortraitSlot& slot = portraits[number];
    if (slot.loaded != 0) return;
    char file[40];
    std::snprintf(file, sizeof file, ".\\Common\\Dialog\\ch%03d.kvb", number);
    slot.picture = new Surface(file, 1);
    if (slot.picture->GetSurface() == nullptr) FatalError("Allcharacter Surface Create failed.");
    slot.loaded = 1;
}

void DialogueBox::Say(int32_t voice, int32_t lineLayout, int32_t speaker, int32_t expression, const char* text) {
    gDialogueBlink = 0;
    layout = lineLayout;
    text_ = text != nullptr ? text : "";
    // Points into text_, so it has to be taken again after each assignment, which may move the
    // buffer.
    lineText = text_.c_str();
    lines_ = SplitDialogueText(lineText);
    active = 1;
    portrait = static_cast<uint8_t>(DialoguePortraitNumber(speaker, expression));
    const CharacterRecord* speakerRow = FindCharacter(speaker);
    gDialogueSpeakerName = speakerRow != nullptr && speakerRow->name != nullptr ? speakerRow->name : "";
    LoadPortrait(portrait);
    if (voice != 0) {
        double seconds = kNoVoiceSeconds;
        if (gSoundManager != nullptr) {
            gSoundManager->PlayVoice(voice);
            // GetVoiceLength takes no voice id, so it is asked only after PlayVoice has started
            // this line's voice. A length of 2.5 seconds gives a duration of 2500 ms.
            seconds = gSoundManager->GetVoiceLength();
        }
        duration = seconds * 1000.0;
    } else {
        duration = kSilentLineMs;
    }
}

void DialogueBox::Draw() {
    // At 0.01 per millisecond an icon frame lasts 100 ms and the ten frames repeat every second.
    gDialogueBlink += gFrameDelta * 0.01;
    if (gDialogueBlink >= 10) gDialogueBlink -= 10;
    const int32_t clickFrame = static_cast<int32_t>(gDialogueBlink);
    layout = 2;  // every line is drawn in the bottom layout

    if (boxPicture != nullptr && boxPicture->GetSurface() != nullptr)
        GlassBlt(lpBuffer, kBoxX, kBoxY, boxPicture->GetSurface(), &kBoxRect);
    Surface* face = portraits[portrait].picture;
    if (face != nullptr) face->DrawRect(kPortraitX, kPortraitY, kPortraitRect, kKeyed);
    if (clickIcon != nullptr) {
        // The icon frames lie side by side: frame 3 is cut from x 105 to 140.
        const PlatRect frame = {kClickSize * clickFrame, 0, kClickSize * clickFrame + kClickSize, kClickSize};
        clickIcon->DrawRect(kClickX, kClickY, frame, kKeyed);
    }
    if (nameBar != nullptr) nameBar->DrawRect(kNameBarX, kNameBarY, kNameBarRect, kKeyed);
    DrawString(kNameX, kNameY, gDialogueSpeakerName, 0);

    if (choiceMarker != 'c') {
        DrawString(kTextX, kTextY, lines_.line[0].c_str(), 0);
        // An empty second row ends the drawing, so a third row shows only below a filled second
        // one.
        if (lines_.line[1].empty()) return;
        DrawString(kTextX, kTextY + kLineStep, lines_.line[1].c_str(), 0);
        DrawString(kTextX, kTextY + 2 * kLineStep, lines_.line[2].c_str(), 0);
        return;
    }
    // The route question: lines 0 and 2 are the answers.
    const int32_t hover = gBattleMenu != nullptr ? DialogueAnswerAt(gBattleMenu->cursorX, gBattleMenu->cursorY) : 0;
    // The hover of the previous frame is compared before it is replaced below, so the sound plays
    // once on entering an answer and not on every frame spent over it.
    if (hover != 0 && hover != gDialogueChoiceHover && gSoundManager != nullptr) gSoundManager->Play(S_POINT);
    gDialogueChoiceHover = hover;
    DrawString(kTextX, kTextY, lines_.line[0].c_str(), hover == 1 ? 1 : 0);
    DrawString(kTextX, kTextY + kLineStep, lines_.line[1].c_str(), 0);
    DrawString(kTextX, kTextY + 2 * kLineStep, lines_.line[2].c_str(), hover == 2 ? 1 : 0);
}

void DialogueBox::Update() {
    if (active == 0) return;
    Draw();
    elapsed += gFrameDelta;
    // Has to be set before LeftClicked is asked below. On the route question a time-out with the
    // cursor over an answer therefore chooses that answer.
    if (elapsed > duration) gMouseLeft = 1;  // a time-out counts as a left click
    const bool closed = LeftClicked() || (gDialogueSpaceLock == 0 && IsKeyDown(KEY_SPACE) != 0);
    if (!closed) return;
    // Say does not reset the clock, so it is zeroed here for the line that follows.
    elapsed = 0;
    // The lock lasts for one accepted input only, and a click that misses both answers of the
    // route question uses it up too.
    gDialogueSpaceLock = 0;
    if (choiceMarker != 'c') {
        Close();
        return;
    }
    const int32_t answer = gBattleMenu != nullptr ? DialogueAnswerAt(gBattleMenu->cursorX, gBattleMenu->cursorY) : 0;
    // A miss is stored as well, as 0.
    gRouteChoice = answer;
    if (answer == 0) return;  // the question stays open and its time starts again
    if (gSoundManager != nullptr) gSoundManager->Play(S_CLICK);
    StartStageSequence(SEQ_FADE_OUT_IN);
    if (gStageScript != nullptr) gStageScript->TakeRoute(answer);
    // Cleared only once an answer is taken; until then each click is tested against the answers.
    // The next line closes like an ordinary one.
    choiceMarker = 0;
    Close();
}

void DialogueBox::Close() {
    active = 0;
    if (gStageScript != nullptr) gStageScript->busy = 0;
    if (gSoundManager != nullptr) gSoundManager->StopVoice();
}
