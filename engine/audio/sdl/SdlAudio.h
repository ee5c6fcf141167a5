#pragma once
// The desktop's audio device: SDL audio with the game's own mixer (engine/audio/Mixer.h), so
// many short voices, smooth per-voice volume, stereo pan and pitch all behave the same as the
// game's clock expects. The mixing runs on SDL's audio thread and never calls into the game.
//
// The desktop front end calls StartSdlAudio() once after SDL is up; when it returns false the
// game runs silent (the silent backend keeps tracking what plays). The player's volume from
// the desktop settings file goes to engine::SetMasterVolume(v) (engine/audio/AudioBackend.h),
// which may be called before or after StartSdlAudio and takes effect at once.
namespace engine {

// Opens the default output device (44.1 kHz stereo, or the device's own rate) and makes it the
// audio backend; sounds already playing move over. False, with a logged warning, when there
// is no device.
bool StartSdlAudio();
// Closes the device and goes back to the silent backend (before SDL_Quit).
void StopSdlAudio();
// True while the device backend is in use.
bool SdlAudioRunning();

}  // namespace engine
