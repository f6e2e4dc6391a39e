#pragma once

// Local MP3 files go to the MCI player instead of the MPEG player; set by ReadSettings from
// MediaPlayerMp3, never read from the document by the music unit itself.
extern bool UseMciForMp3;
