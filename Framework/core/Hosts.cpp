/*
 * Identifies the host from its product name and gives a display name for the result. The lookup
 * copies the name into a bounded buffer, lowers it and searches it for each fragment in table
 * order. The EHost value it returns is also the index that GetHostNameStr uses in the name table.
 */
#include "Hosts.h"

#include <cstring>

#include "KitText.h"
#include "Log.h"

namespace {
struct HostFragment {
  // Has to be in lower case, since it is compared with the lowered product name.
  const char* fragment;
  EHost host;
};

// The order decides between fragments that occur together.
const HostFragment kFragments[] = {
    {"cubase", kHostCubase},         {"reaper", kHostReaper},
    {"nuendo", kHostNuendo},         {"cakewalk", kHostSonar},
    {"samplitude", kHostSamplitude}, {"fruity", kHostFL},
    {"live", kHostAbletonLive},      {"melodyne", kHostMelodyneStudio},
    {"vstmanlib", kHostVSTScanner},  {"aulab", kHostAULab},
    {"garageband", kHostGarageBand}, {"forte", kHostForte},
    {"chainer", kHostChainer},       {"audition", kHostAudition},
    {"orion", kHostOrion},           {"sawstudio", kHostSAWStudio},
    {"logic", kHostLogic},           {"digital", kHostDigitalPerformer},
    {"audiomulch", kHostAudioMulch}, {"presonus", kHostStudioOne},
    {"vst3plugintesthost", kHostVST3TestHost},
    {"protools", kHostProTools},     {"ardour", kHostArdour},
    {"openmpt", kHostOpenMPT},       {"renoise", kHostRenoise},
    {"standalone", kHostStandalone},
};

// Indexed by EHost, so the order must follow the enum; the assertion below checks only the count.
// Some recognised hosts, such as Melodyne, still display as "Unknown".
const char* const kHostNames[] = {
    "Unknown",    "Reaper",  "ProTools",   "Cubase",     "Nuendo",           "Sonar",
    "Vegas",      "FLStudio", "Samplitude", "Live",      "Unknown",          "Unknown",
    "Unknown",    "VSTScanner", "AULab",    "Forte",     "Chainer",          "Audition",
    "Orion",      "Unknown", "SAWStudio",  "Logic",      "GarageBand",       "DigitalPerformer",
    "Standalone", "AudioMulch", "StudioOne", "VST3PluginTestHost", "Ardour", "Renoise",
    "OpenMPT",
};
static_assert(sizeof(kHostNames) / sizeof(kHostNames[0]) == kHostOpenMPT + 1);
}  // namespace

EHost LookUpHost(const char* productName) {
  char bounded[kMaxHostProductLen + 1];
  KitCopyBounded(bounded, productName);
  char lowered[kMaxHostProductLen + 1];
  ToLower(lowered, bounded);
  for (const HostFragment& f : kFragments)
    if (std::strstr(lowered, f.fragment)) return f.host;
  return kHostUnknown;
}

void GetHostNameStr(EHost host, char* name) {
  const int i = static_cast<int>(host);
  // The range check also covers kHostUninit, which is -1. The longest name, "VST3PluginTestHost",
  // sets the room callers must provide.
  std::strcpy(name, (i >= 1 && i <= kHostOpenMPT) ? kHostNames[i] : "Unknown");
}
