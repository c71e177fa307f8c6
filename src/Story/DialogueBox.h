#pragma once
// The dialogue box of the stage script's cut-scenes: a translucent box at the bottom of the
// screen with the speaker's portrait, name bar and name, up to three lines of Johab text and a
// blinking click icon while the speaker's voice plays. A line closes on a click, on Space
// (unless the script locked it) or when its time runs out; the route question of stage 25
// closes only on one of its two answers, which picks the story route.
#include <cstdint>
#include <string>

class Surface;

constexpr int DIALOGUE_PORTRAIT_SLOTS = 256;
constexpr int DIALOGUE_LINES = 3;
constexpr std::size_t DIALOGUE_LINE_BYTES = 256;  // one line segment holds at most this many bytes

struct PortraitSlot {
    int32_t loaded = 0;
    Surface* picture = nullptr;
};

// The lines of a text split at each '^' or '#' (a separator is never the second byte of a
// double-byte character); a segment longer than DIALOGUE_LINE_BYTES is cut and the end of the
// text ends the last line. Rows past the text's lines are empty.
struct DialogueLines {
    std::string line[DIALOGUE_LINES];
};
DialogueLines SplitDialogueText(const char* text);

// The portrait number of a speaker and expression under the stage's costume rules: the blank
// portrait for a speaker or expression outside the table.
int32_t DialoguePortraitNumber(int32_t speaker, int32_t expression);

// The route question's answer under the point: 1 or 2, else 0.
int32_t DialogueAnswerAt(int32_t x, int32_t y);

class DialogueBox {
public:
    // Loads the box, click icon and name bar (each fatal when missing).
    DialogueBox();
    ~DialogueBox();
    DialogueBox(const DialogueBox&) = delete;
    DialogueBox& operator=(const DialogueBox&) = delete;

    // Opens a line; the text is copied, so the box never points into the script buffer.
    void Say(int32_t voice, int32_t layout, int32_t speaker, int32_t expression, const char* text);
    // Per battle frame: draws the open line and closes it on input or time-out.
    void Update();
    // Draws the open line; called by Update.
    void Draw();

    Surface* boxPicture = nullptr;
    PortraitSlot portraits[DIALOGUE_PORTRAIT_SLOTS];
    Surface* clickIcon = nullptr;
    Surface* nameBar = nullptr;
    int32_t active = 0;
    int32_t layout = 0;
    const char* lineText = nullptr;  // the open line's own copy; null before the first line
    uint8_t portrait = 0;
    uint8_t choiceMarker = 0;  // 'c' while the next line to close is the route question
    double elapsed = 0;        // milliseconds the line has been open
    double duration = 0;       // milliseconds after which it closes by itself

private:
    void Close();
    void LoadPortrait(uint8_t number);

    std::string text_;
    DialogueLines lines_;
};

extern DialogueBox* gDialogueBox;
extern double gDialogueBlink;             // the click icon's phase, 0 <= phase < 10
extern const char* gDialogueSpeakerName;  // Johab; empty for a speaker outside the table
extern int32_t gDialogueChoiceHover;      // the route answer under the cursor: 0, 1 or 2
