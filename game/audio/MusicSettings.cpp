/*
 * Reads the music switch and volume from the stored preferences, keeping no copy here.
 */
#include "game/audio/MusicSettings.hpp"

#include "game/persistence/PrefsStore.hpp"

namespace game {

bool MusicSettings::CurrentAudio() { return PrefsStore::GetBool(AUDIO_KEY, true); }
float MusicSettings::CurrentVolume() { return PrefsStore::GetFloat(VOLUME_KEY, 1); }

}  // namespace game
