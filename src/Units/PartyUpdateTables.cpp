/*
 * Answers lookups in the fixed tables by linear search for skill ids and by direct index for
 * sounds.
 */
#include "Units/PartyUpdateTables.h"

#include <algorithm>
#include <iterator>

bool IsZoomSkill(int32_t id) { return std::find(std::begin(ZoomSkillIds), std::end(ZoomSkillIds), id) != std::end(ZoomSkillIds); }

bool IsSelfResolvingSkill(int32_t id) {
    return std::find(std::begin(SelfResolvingSkillIds), std::end(SelfResolvingSkillIds), id) !=
           std::end(SelfResolvingSkillIds);
}

// The range test runs before the index, so -1 or 10 gives 0 without touching the table.
int32_t AnnounceSoundOf(int32_t type) { return type >= 0 && type < ANNOUNCING_TYPES ? SkillAnnounceSound[type] : 0; }
