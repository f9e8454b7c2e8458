// The test plug-in library's class.
#include "TestSynth.h"
#include "VSTEntry.h"

IPluginVST* MakePlug(IPluginInstanceInfo instanceInfo) { return new TestSynth(instanceInfo); }
