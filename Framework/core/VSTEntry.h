#pragma once
// The entry-point mechanism. A plug-in library defines MakePlug, which
// creates its plug-in class; VSTEntry.cpp (compiled into the plug-in library
// by qd_add_vst_plugin) exports VSTPluginMain and main, which call
// CreateVSTInstance. Programs that link a plug-in in (tests, fuzzers) call it
// too, so they create their instance exactly as a host's call does; it is
// defined here, inline, so it resolves MakePlug wherever it is used.
#include <memory>

#include "IPluginVST.h"
#include "KitMutex.h"

// Defined once by each plug-in library.
IPluginVST* MakePlug(IPluginInstanceInfo instanceInfo);

// Creates one instance: MakePlug, every preset slot defined, at least one
// program reported. Null when the instance could not be made; never throws.
inline AEffect* CreateVSTInstance(audioMasterCallback hostCallback) {
  static KitMutex sMutex;  // instance creation, across all threads of the process
  KitMutexLock lock(sMutex);
  try {
    std::unique_ptr<IPluginVST> plug(MakePlug(IPluginInstanceInfo{hostCallback}));
    if (!plug) return nullptr;
    plug->EnsureDefaultPreset();
    AEffect* effect = plug->GetAEffect();
    if (effect->numPrograms < 1) effect->numPrograms = 1;
    plug.release();
    return effect;
  } catch (...) {
    // Out of memory while building the instance: what was built is freed by
    // the unwinding, the lock is released by its guard, the host gets null.
    return nullptr;
  }
}
