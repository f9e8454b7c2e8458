// The exported entry points of a plug-in library. Compiled into each plug-in
// library (qd_add_vst_plugin), which defines MakePlug.
#include "VSTEntry.h"

#include "EntrySettings.h"

extern "C" {

QD_VST_EXPORT AEffect* VSTPluginMain(audioMasterCallback hostCallback) {
  return CreateVSTInstance(hostCallback);
}

// The older entry point. It takes the callback as a pointer-sized value: a
// 32-bit parameter would cut every 64-bit code address in half.
QD_VST_EXPORT AEffect* VSTPluginMainFromValue(VstIntPtr hostCallback) QD_VST_SYMBOL("main");
AEffect* VSTPluginMainFromValue(VstIntPtr hostCallback) {
  return VSTPluginMain(reinterpret_cast<audioMasterCallback>(hostCallback));
}

}  // extern "C"
