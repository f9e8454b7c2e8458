#pragma once
// The VST 2.4 binding of IPluginBase: it owns the effect record handed to the
// host, the host callback and the chunk buffer, and implements the host
// services through the host callback.
#include "IPluginBase.h"
#include "Vst24.h"

// What the entry point passes to the plug-in's constructor.
struct IPluginInstanceInfo {
  audioMasterCallback mVSTHostCallback;
};

// Channel count to speaker-arrangement type.
VstInt32 VSTSpkrArrType(int nchan);

class IPluginVST : public IPluginBase {
 public:
  IPluginVST(IPluginInstanceInfo instanceInfo, int nParams, const char* channelIOStr, int nPresets,
             const char* effectName, const char* productName, const char* mfrName, int vendorVersion,
             int uniqueID, int mfrID, int latency = 0, bool plugDoesMidi = false,
             bool plugDoesChunks = false, bool plugIsInst = false, int plugScChans = 0);
  ~IPluginVST() override;

  // The effect record handed to the host; part of the instance.
  AEffect* GetAEffect() { return &mAEffect; }
  audioMasterCallback GetHostCallback() const { return mHostCallback; }

  void AttachGraphics(IGraphicsBase* pGraphics) override;
  void SetLatency(int samples) override;

  // Host services.
  void BeginInformHostOfParamChange(int idx) override;
  void InformHostOfParamChange(int idx, double normalizedValue) override;
  void EndInformHostOfParamChange(int idx) override;
  void InformHostOfProgramChange() override;
  int GetSamplePos() override;
  double GetTempo() override;
  void GetTimeSig(int* pNum, int* pDenom) override;
  void GetTime(ITimeInfo* pTimeInfo) override;
  EHost GetHost() override;
  void ResizeGraphics(int w, int h) override;
  void HostSpecificInit() override;
  bool SendMidiMsg(IMidiMsg* pMsg) override;
  bool SendSysEx(ISysEx* pSysEx) override;
  // Hands one event to the host; true when the host accepted it.
  bool SendVSTEvent(VstEvent* pEvent);
  bool IsRenderingOffline() override;

  // The record's callbacks.
  static VstIntPtr VSTDispatcher(AEffect* pEffect, VstInt32 opCode, VstInt32 idx, VstIntPtr value,
                                 void* ptr, float opt);
  static void VSTProcess(AEffect* pEffect, float** inputs, float** outputs, VstInt32 nFrames);
  static void VSTProcessReplacing(AEffect* pEffect, float** inputs, float** outputs, VstInt32 nFrames);
  static void VSTProcessDoubleReplacing(AEffect* pEffect, double** inputs, double** outputs,
                                        VstInt32 nFrames);
  static float VSTGetParameter(AEffect* pEffect, VstInt32 idx);
  static void VSTSetParameter(AEffect* pEffect, VstInt32 idx, float value);

 protected:
  VstIntPtr HostCallback(VstInt32 opCode, VstInt32 idx = 0, VstIntPtr value = 0, void* ptr = nullptr,
                         float opt = 0.0f);
  // Answers one dispatcher request with the instance lock held.
  VstIntPtr Dispatch(VstInt32 opCode, VstInt32 idx, VstIntPtr value, void* ptr, float opt);

  ERect mEditRect;
  audioMasterCallback mHostCallback;
  VstSpeakerArrangement mInputSpkrArr;
  VstSpeakerArrangement mOutputSpkrArr;
  bool mHostSpecificInitDone = false;
  ByteChunk mState;
  AEffect mAEffect;

 private:
  enum class EProcessKind { kAccumulating, kReplacing };
  template <class Sample>
  void ProcessHostBlock(Sample** inputs, Sample** outputs, int nFrames, EProcessKind kind);
  VstIntPtr GetChunk(void* ptr);
  VstIntPtr SetChunk(VstIntPtr size, void* ptr);
  VstIntPtr ProcessEvents(void* ptr);
  VstIntPtr StringToParameter(int idx, const char* text);
  VstIntPtr GetPinProperties(bool input, int idx, VstPinProperties* pp);
  void SetSpeakerArrangement(VstSpeakerArrangement* pIn, VstSpeakerArrangement* pOut);
  VstIntPtr VendorSpecific(int idx, VstIntPtr value, void* ptr, float opt);
  VstIntPtr CanDo(const char* text);
};
