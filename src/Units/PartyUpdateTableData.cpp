/*
 * Holds the constant id lists and the sound row that the party-update lookups read.
 */
#include "Units/PartyUpdateTables.h"

const uint8_t ZoomSkillIds[ZOOM_SKILLS] = {54, 56, 61, 62, 64, 65, 66, 68, 69};

const uint8_t SelfResolvingSkillIds[SELF_RESOLVING_SKILLS] = {53, 56, 67, 70};

const int32_t SkillAnnounceSound[ANNOUNCING_TYPES] = {65, 67, 69, 0, 0, 75, 77, 79, 0, 0};
