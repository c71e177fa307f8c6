#pragma once
// The fixed tables of the party's update: which special attacks zoom the view and which deal
// their own hits, and the sounds of a member announcing a special attack. The motion tables
// (step velocities, walk cycle, hit shake) are those of every side, in UnitMotionTables.h.
#include <cstdint>

// Zoomed in on the attacker before their sprite starts, zoomed out at its end.
inline constexpr int ZOOM_SKILLS = 9;
extern const uint8_t ZoomSkillIds[ZOOM_SKILLS];

// Their hits land while the sprite plays (arrows, a charge, strikes, bolts): no closing hit.
inline constexpr int SELF_RESOLVING_SKILLS = 4;
extern const uint8_t SelfResolvingSkillIds[SELF_RESOLVING_SKILLS];

// The effect a member of character type 0..9 plays while it announces a special attack; 0 none.
inline constexpr int ANNOUNCING_TYPES = 10;
extern const int32_t SkillAnnounceSound[ANNOUNCING_TYPES];

bool IsZoomSkill(int32_t id);
bool IsSelfResolvingSkill(int32_t id);
// The effect of the type's announcement, 0 for none (and for types past the table).
int32_t AnnounceSoundOf(int32_t type);
