#pragma once
// The entry-point mechanism. A plug-in library defines MakePlug, which
// creates its plug-in class; VSTEntry.cpp (compiled into the plug-in library
// by qd_add_vst_plugin) exports VSTPluginMain and main, which call it under
// the process-wide creation lock.
#include "IPluginVST.h"

// Defined once by each plug-in library.
IPluginVST* MakePlug(IPluginInstanceInfo instanceInfo);

// Creates one instance: MakePlug, every preset slot defined, at least one
// program reported. Null when the instance could not be made; never throws.
AEffect* CreateVSTInstance(audioMasterCallback hostCallback);
