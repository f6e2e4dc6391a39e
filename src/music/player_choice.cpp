/*
 * Holds the switch PlayCurrentFile reads for local .MP3 files.
 */
#include "music/player_choice.h"

bool UseMciForMp3 = false;
