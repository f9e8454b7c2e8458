#pragma once
// The host applications the plug-in recognises by their product name.

enum EHost {
  kHostUninit = -1,
  kHostUnknown = 0,
  kHostReaper,
  kHostProTools,
  kHostCubase,
  kHostNuendo,
  kHostSonar,
  kHostVegas,
  kHostFL,
  kHostSamplitude,
  kHostAbletonLive,
  kHostTracktion,
  kHostNTracks,
  kHostMelodyneStudio,
  kHostVSTScanner,
  kHostAULab,
  kHostForte,
  kHostChainer,
  kHostAudition,
  kHostOrion,
  kHostBias,
  kHostSAWStudio,
  kHostLogic,
  kHostGarageBand,
  kHostDigitalPerformer,
  kHostStandalone,
  kHostAudioMulch,
  kHostStudioOne,
  kHostVST3TestHost,
  kHostArdour,
  kHostRenoise,
  kHostOpenMPT,
};

constexpr int kMaxHostProductLen = 255;

// The first fragment of the table found anywhere in the lowered product name
// (at most its first 255 characters are read); 0 when none is.
EHost LookUpHost(const char* productName);
// Writes the display name (room for 18 characters and a terminator).
void GetHostNameStr(EHost host, char* name);
