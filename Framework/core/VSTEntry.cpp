// The exported entry points of a plug-in library. Compiled into each plug-in
// library (qd_add_vst_plugin), which defines MakePlug.
#include "VSTEntry.h"

#include <memory>

#include "EntrySettings.h"
#include "KitMutex.h"

AEffect* CreateVSTInstance(audioMasterCallback hostCallback) {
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
