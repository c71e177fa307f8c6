#include "CharInfoPictures.h"

#include <string>

#include "BattleMenuPictures.h"

namespace {

const std::filesystem::path kCommon = "Common/Hinfo";
const std::filesystem::path kStory = "Tavrenix/Hinfo";

constexpr int32_t kPortraitWidth = 197;
constexpr int32_t kPortraitHeight = 402;
constexpr int32_t kIconCell = 34;
constexpr int32_t kItemIcons = 225;

// A picture drawn without colour key has no key pixel: its top-left is the back colour too.
MenuPainter Unkeyed(uint16_t width, uint16_t height, uint16_t back) {
    MenuPainter p(width, height);
    p.Fill(0, 0, width, height, back);
    p.picture.At(0, 0) = back;
    return p;
}

// A standing figure: head, body, arms and legs, with the slot number on the chest.
void Figure(MenuPainter& p, int32_t x0, uint16_t body, int32_t slot) {
    const uint16_t skin = Rgb555(28, 22, 16);
    p.Fill(x0 + 78, 30, x0 + 120, 76, skin);           // head
    p.Fill(x0 + 60, 80, x0 + 138, 230, body);           // body
    p.Fill(x0 + 36, 86, x0 + 58, 210, body);            // arms
    p.Fill(x0 + 140, 86, x0 + 162, 210, body);
    p.Fill(x0 + 64, 232, x0 + 94, 380, Rgb555(6, 6, 10));  // legs
    p.Fill(x0 + 104, 232, x0 + 134, 380, Rgb555(6, 6, 10));
    p.Label(x0 + 84, 140, std::to_string(slot).c_str(), 4);
}

bool WritePortraits(const std::filesystem::path& path, bool alternate) {
    MenuPainter p = Unkeyed(kPortraitWidth * 15, kPortraitHeight, Rgb555(2, 3, 6));
    for (int32_t s = 0; s < 15; ++s) Figure(p, kPortraitWidth * s, PortraitColour555(s, alternate), s);
    return p.Save(path);
}

// Cards 200x86: plain at x 0, hovered at x 200.
bool WriteCards(const std::filesystem::path& root) {
    MenuPainter p(400, 86);
    p.Panel(0, 0, 200, 86, kMenuPanel555);
    p.Panel(200, 0, 400, 86, kMenuLit555);
    return p.Save(root / kCommon / "h1-box.kvb");
}

// Icons 34x34, 18 a row: a framed square coloured by the id's range, with the id.
bool WriteItemIcons(const std::filesystem::path& root) {
    const int32_t rows = (kItemIcons + 17) / 18;
    MenuPainter p(18 * kIconCell, static_cast<uint16_t>(rows * kIconCell));
    for (int32_t i = 0; i < kItemIcons; ++i) {
        const int32_t x = (i % 18) * kIconCell;
        const int32_t y = (i / 18) * kIconCell;
        const uint16_t fill = i < 20 ? Rgb555(4, 18, 6) : i < 41 ? Rgb555(20, 6, 20) : i < 176 ? Rgb555(20, 10, 4)
                                                                                       : Rgb555(6, 10, 22);
        // Whole cells: the worn items' icons are drawn without colour key.
        p.Fill(x, y, x + kIconCell, y + kIconCell, Rgb555(2, 2, 4));
        p.Panel(x, y, x + kIconCell, y + kIconCell, fill);
        p.Label(x + 5, y + 14, std::to_string(i).c_str());
    }
    return p.Save(root / kCommon / "itm.kvb");
}

// Element icons 22x30 in one row, one per element code pair.
bool WriteElementIcons(const std::filesystem::path& root) {
    MenuPainter p(22 * 8, 30);
    for (int32_t e = 0; e < 8; ++e) {
        p.Panel(22 * e, 0, 22 * e + 22, 30, Rgb555(static_cast<uint16_t>(4 + 3 * e), 8, static_cast<uint16_t>(28 - 3 * e)));
        p.Label(22 * e + 8, 12, std::to_string(e).c_str());
    }
    return p.Save(root / kCommon / "element.kvb");
}

// The back: the tab column with its five labels and the exit plate.
bool WriteBack(const std::filesystem::path& root) {
    MenuPainter p = Unkeyed(640, 480, Rgb555(3, 4, 8));
    const char* tabs[] = {"PARTY", "PERSON", "ITEMS", "SKILLS", "TOOLS"};
    for (int32_t k = 0; k < 5; ++k) {
        p.Panel(0, 276 + 39 * k, 86, 304 + 39 * k, kMenuPanel555);
        p.Label(8, 287 + 39 * k, tabs[k]);
    }
    p.Panel(296, 418, 638, 480, kMenuPanel555);
    p.Label(440, 444, "EXIT", 2);
    return p.Save(root / kStory / "h-back.kvb");
}

bool WritePage(const std::filesystem::path& path, uint16_t width, uint16_t height, const char* title) {
    MenuPainter p = Unkeyed(width, height, Rgb555(3, 4, 8));
    p.Panel(0, 0, width, height, kMenuPanel555);
    p.Label(10, 6, title, 2);
    return p.Save(path);
}

// The outfit page, with the strip of give boxes (38 px each) below it.
bool WriteOutfitPage(const std::filesystem::path& root) {
    MenuPainter p = Unkeyed(344, 445, Rgb555(3, 4, 8));
    p.Panel(0, 0, 344, 384, kMenuPanel555);
    p.Label(10, 6, "EQUIPMENT", 2);
    for (int32_t k = 0; k < 9; ++k) p.Panel(38 * k, 384, 38 * k + 35, 445, kMenuPanel555);
    return p.Save(root / kStory / "h3-outfit.kvb");
}

bool WriteButtons(const std::filesystem::path& root) {
    MenuPainter p(220, 320);
    const char* tabs[] = {"PARTY", "PERSON", "ITEMS", "SKILLS", "TOOLS"};
    for (int32_t k = 0; k < 5; ++k) {
        p.Panel(0, 28 * k, 86, 28 * k + 28, kMenuLit555);  // hovered
        p.Label(8, 28 * k + 11, tabs[k]);
        p.Panel(86, 28 * k, 172, 28 * k + 28, Rgb555(28, 26, 10));  // current
        p.Label(94, 28 * k + 11, tabs[k], 1, kMenuPanel555);
    }
    p.Panel(0, 140, 144, 176, kMenuLit555);  // worn item highlight
    p.Panel(0, 176, 116, 198, kMenuLit555);  // row highlight
    p.Panel(134, 176, 170, 212, Rgb555(8, 8, 12));  // tool row back
    const char* actions[] = {"WEAR", "OFF", "GIVE", "DROP"};
    for (int32_t k = 0; k < 4; ++k) {
        p.Panel(172, 20 * k, 217, 20 * k + 20, kMenuPanel555);
        p.Label(178, 20 * k + 8, actions[k]);
        p.Panel(172, 80 + 20 * k, 217, 100 + 20 * k, kMenuLit555);
        p.Label(178, 88 + 20 * k, actions[k]);
    }
    for (int32_t k = 0; k < 2; ++k) {  // arrows up and down, plain and hovered
        const uint16_t fill = k == 0 ? kMenuPanel555 : kMenuLit555;
        p.Panel(170 + 24 * k, 160, 194 + 24 * k, 192, fill);
        p.Label(178 + 24 * k, 172, "+", 2);
        p.Panel(170 + 24 * k, 192, 194 + 24 * k, 224, fill);
        p.Label(178 + 24 * k, 204, "-", 2);
    }
    for (int32_t d = 0; d < 10; ++d) p.Label(10 * d + 2, 213, std::to_string(d).c_str(), 2);
    const char* prefixes[] = {"/", "+", "X", "-"};  // before a maximum, a bonus, a count, a negative value
    for (int32_t s = 0; s < 4; ++s) p.Label(100 + 10 * s + 2, 213, prefixes[s], 2);
    const char* titles[] = {"GIVE TO", "DROP IT", "REFUSED"};
    for (int32_t m = 0; m < 3; ++m) {
        p.Panel(0, 224 + 32 * m, 148, 256 + 32 * m, kMenuPanel555);
        p.Label(10, 234 + 32 * m, titles[m], 2);
    }
    p.Panel(148, 224, 183, 285, kMenuLit555);  // hovered give box
    p.Panel(183, 224, 212, 264, kMenuPanel555);  // cancel, plain and hovered
    p.Label(190, 240, "X", 2);
    p.Panel(183, 264, 212, 304, kMenuLit555);
    p.Label(190, 280, "X", 2);
    const char* answers[] = {"YES", "NO"};
    for (int32_t k = 0; k < 2; ++k) {
        p.Panel(44 * k, 288, 44 * k + 43, 311, kMenuPanel555);
        p.Label(44 * k + 10, 297, answers[k]);
        p.Panel(88 + 44 * k, 288, 88 + 44 * k + 43, 311, kMenuLit555);
        p.Label(88 + 44 * k + 10, 297, answers[k]);
    }
    return p.Save(root / kStory / "h-button.kvb");
}

bool WriteExit(const std::filesystem::path& root) {
    MenuPainter p(342, 62);
    p.Panel(0, 0, 342, 62, kMenuLit555);
    p.Label(144, 26, "EXIT", 2);
    return p.Save(root / kStory / "h-exit.kvb");
}

}  // namespace

uint16_t PortraitColour555(int32_t slot, bool alternate) {
    const auto r = static_cast<uint16_t>(8 + (slot * 5) % 20);
    const auto g = static_cast<uint16_t>(6 + (slot * 9) % 20);
    const auto b = static_cast<uint16_t>(alternate ? 4 : 24);
    return Rgb555(r, g, b);
}

bool WriteCharInfoPictures(const std::filesystem::path& root) {
    return WriteCards(root) && WriteItemIcons(root) && WriteElementIcons(root) && WriteBack(root) &&
           WritePage(root / kStory / "h2-person.kvb", 332, 311, "PERSON") && WriteOutfitPage(root) &&
           WritePage(root / kStory / "h4-skill.kvb", 342, 347, "SKILLS") &&
           WritePage(root / kStory / "h5-tool.kvb", 342, 347, "TOOLS") && WriteButtons(root) && WriteExit(root) &&
           WritePortraits(root / kCommon / "h-human.kvb", false) && WritePortraits(root / kCommon / "h-human1.kvb", true);
}
