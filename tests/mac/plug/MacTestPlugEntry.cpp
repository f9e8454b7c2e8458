// The macOS-layer test plug-in library's class.
#include "MacTestPlug.h"
#include "VSTEntry.h"

IPluginVST* MakePlug(IPluginInstanceInfo instanceInfo) { return new MacTestPlug(instanceInfo); }
