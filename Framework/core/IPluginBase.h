#pragma once
// The base class of one plug-in instance, independent of the plug-in
// interface: parameters, presets and state chunks, channels and buffer
// routing, the attached editor and the instance lock. Its virtual operations
// are the hooks a plug-in overrides and the host services an interface
// binding implements.
#include <cstdint>
#include <cstdio>

#include "ByteChunk.h"
#include "Hosts.h"
#include "IGraphicsBase.h"
#include "IMidiMsg.h"
#include "IParam.h"
#include "IPreset.h"
#include "ITimeInfo.h"
#include "KitMutex.h"
#include "KitPtrList.h"
#include "KitString.h"
#include "KitTypedBuf.h"

enum EAPI {
  kApiVST2 = 0,
  kApiVST3 = 1,
  kApiAU = 2,
  kApiRTAS = 3,
  kApiAAX = 4,
  kApiStandalone = 5,
};

constexpr int kMaxEffectNameLen = 127;  // the three names

class IPluginBase {
 public:
  struct ChannelIO {
    int32_t mIn, mOut;
    ChannelIO(int nIn, int nOut) : mIn(nIn), mOut(nOut) {}
  };
  struct InChannel {
    bool mConnected = false;
    double** mSrc = nullptr;
    KitTypedBuf<double> mScratchBuf;
    KitString mLabel;
  };
  struct OutChannel {
    bool mConnected = false;
    double** mDest = nullptr;
    float* mFDest = nullptr;
    KitTypedBuf<double> mScratchBuf;
    KitString mLabel;
  };

  IPluginBase(int nParams, const char* channelIOStr, int nPresets, const char* effectName,
              const char* productName, const char* mfrName, int vendorVersion, int uniqueID,
              int mfrID, int latency, bool plugDoesMidi, bool plugDoesChunks, bool plugIsInst,
              EAPI plugAPI);
  IPluginBase(const IPluginBase&) = delete;
  IPluginBase& operator=(const IPluginBase&) = delete;

  // ---- Virtual operations, in slot order ----
  virtual ~IPluginBase();
  virtual void Reset();
  virtual void OnParamChange(int paramIdx);
  virtual void ProcessDoubleReplacing(double** inputs, double** outputs, int nFrames);
  virtual void OnGUIOpen() {}
  virtual void OnGUIClose() {}
  virtual void OnIdle() {}
  virtual void OnActivate(bool active);
  virtual void ProcessMidiMsg(IMidiMsg* pMsg);
  virtual void ProcessSysEx(ISysEx*) {}
  // Writes the name of a MIDI note into pNameStr (64 bytes of room).
  virtual bool MidiNoteName(int noteNumber, char* pNameStr);
  virtual bool SerializeState(ByteChunk* pChunk) { return SerializeParams(pChunk); }
  virtual int UnserializeState(ByteChunk* pChunk, int startPos) { return UnserializeParams(pChunk, startPos); }
  virtual bool CompareState(const unsigned char* incomingState, int startPos);
  virtual void OnWindowResize() {}
  virtual bool HostRequestingAboutBox() { return false; }
  virtual void OnHostIdentified() {}
  virtual void PopupHostContextMenuForParam(int, int, int) {}
  virtual void SetParameterFromGUI(int idx, double normalizedValue);
  virtual void BeginInformHostOfParamChange(int idx) = 0;
  virtual void InformHostOfParamChange(int idx, double normalizedValue) = 0;
  virtual void EndInformHostOfParamChange(int idx) = 0;
  virtual void InformHostOfProgramChange() = 0;
  virtual bool IsRenderingOffline() { return false; }
  virtual int GetSamplePos() = 0;
  virtual double GetTempo() = 0;
  virtual void GetTimeSig(int* pNum, int* pDenom) = 0;
  virtual void GetTime(ITimeInfo* pTimeInfo) = 0;
  virtual EHost GetHost() { return mHost; }
  virtual EAPI GetAPI() { return mAPI; }
  virtual void ResizeGraphics(int w, int h) = 0;
  virtual void HostSpecificInit() {}
  // Takes ownership of the editor; a null editor does nothing.
  virtual void AttachGraphics(IGraphicsBase* pGraphics);
  virtual void SetLatency(int samples) { mLatency = samples; }
  virtual bool SendMidiMsg(IMidiMsg* pMsg) = 0;
  virtual bool SendSysEx(ISysEx*) { return false; }
  virtual void RedrawParamControls();
  virtual void ModifyCurrentPreset(const char* name = nullptr);
  virtual void DirtyPTCompareState() {}
  virtual void PresetsChangedByHost() {}
  virtual void SetBlockSize(int blockSize);

  // ---- Identity and versions ----
  const char* GetEffectName() const { return mEffectName; }
  const char* GetProductName() const { return mProductName; }
  const char* GetMfrName() const { return mMfrName; }
  int GetUniqueID() const { return mUniqueID; }
  int GetMfrID() const { return mMfrID; }
  int GetEffectVersion(bool decimal) const;
  void GetEffectVersionStr(char* str) const;
  int GetHostVersion(bool decimal);
  void GetHostVersionStr(char* str);
  const char* GetAPIString();
  const char* GetArchString() const { return "x64"; }
  // Identified host and its version word; set once from the host's answers.
  void SetHost(const char* host, int version);

  // ---- Parameters ----
  int NParams() const { return mParams.GetSize(); }
  IParam* GetParam(int idx) const { return mParams.Get(idx); }
  void OnParamReset();
  IGraphicsBase* GetGUI() const { return mGraphics; }
  KitMutex& GetMutex() { return mMutex; }

  // ---- Audio settings, channels and buffer routing ----
  double GetSampleRate() const { return mSampleRate; }
  // The host's block size, as it named it: the most frames it says it sends at once.
  int GetBlockSize() const { return mBlockSize; }
  // The most frames one call of the processing hook renders, and so the size
  // of every scratch buffer. Hosts ask for 32 to 4096 frames in real time and
  // some offline renders for 8192 or a little more; a longer host block is
  // processed in pieces of at most this many frames, so any block size a
  // host may name (up to the integer limit) costs at most 128 KiB a channel.
  static constexpr int kMaxPieceFrames = 16384;
  // Frames of one piece: the block size, at most kMaxPieceFrames (0 before one is set).
  int GetPieceFrames() const;
  // Audio thread, inside the processing hook: whether the frames it renders
  // now end the host's block (false for every piece of a longer block but its last).
  bool EndsHostBlock() const { return mEndsHostBlock; }
  int GetLatency() const { return mLatency; }
  bool IsInst() const { return mIsInst; }
  bool DoesMIDI() const { return mDoesMIDI; }
  double GetSamplesPerBeat();
  bool SendMidiMsgs(IMidiMsg* pMsgs, int n);

  bool LegalIO(int nIn, int nOut) const;
  int NChannelIO() const { return mChannelIO.GetSize(); }
  const ChannelIO* GetChannelIO(int idx) const { return mChannelIO.Get(idx); }
  int NInChannels() const { return mInChannels.GetSize(); }
  int NOutChannels() const { return mOutChannels.GetSize(); }
  void LimitToStereoIO();
  void SetInputChannelConnections(int idx, int n, bool connected);
  void SetOutputChannelConnections(int idx, int n, bool connected);
  bool IsInChannelConnected(int chIdx) const;
  bool IsOutChannelConnected(int chIdx) const;
  void SetSampleRate(double sampleRate) { mSampleRate = sampleRate; }
  void AttachInputBuffers(int idx, int n, double** ppData, int nFrames);
  void AttachInputBuffers(int idx, int n, float** ppData, int nFrames);
  void AttachOutputBuffers(int idx, int n, double** ppData);
  void AttachOutputBuffers(int idx, int n, float** ppData);
  void ProcessBuffers(double, int nFrames);
  void ProcessBuffers(float, int nFrames);
  void ProcessBuffersAccumulating(float, int nFrames);
  void PassThroughBuffers(double, int nFrames);
  void PassThroughBuffers(float, int nFrames);
  void ZeroScratchBuffers();
  // Labels reported to the host; nothing for an index outside the channels.
  void SetInputLabel(int idx, const char* label);
  void SetOutputLabel(int idx, const char* label);
  const char* GetInputLabel(int idx) const;
  const char* GetOutputLabel(int idx) const;
  void SetInputBusLabel(int idx, const char* label);
  void SetOutputBusLabel(int idx, const char* label);
  int NInputBusLabels() const { return mInputBusLabels.GetSize(); }
  int NOutputBusLabels() const { return mOutputBusLabels.GetSize(); }
  const char* GetInputBusLabel(int idx) const;
  const char* GetOutputBusLabel(int idx) const;

  // ---- Presets and state chunks ----
  int NPresets() const { return mPresets.GetSize(); }
  int GetCurrentPresetIdx() const { return mCurrentPresetIdx; }
  const IPreset* GetPreset(int idx) const { return mPresets.Get(idx); }
  void InitChunkWithPluginVer(ByteChunk* pChunk);
  int GetPluginVerFromChunk(ByteChunk* pChunk, int* pPos);
  bool SerializeParams(ByteChunk* pChunk);
  // Reads one double per parameter from startPos. A chunk too short for all
  // parameters changes none of them and gives -1.
  int UnserializeParams(ByteChunk* pChunk, int startPos);
  void MakeDefaultPreset(const char* name = nullptr, int nPresets = 1);
  void MakePreset(const char* name, ...);
  void MakePresetFromNamedParams(const char* name, int nParamsNamed, ...);
  void MakePresetFromChunk(const char* name, ByteChunk* pChunk);
  void MakePresetFromBlob(const char* name, const char* blob, int sizeOfChunk);
  void EnsureDefaultPreset();
  void PruneUninitializedPresets();
  bool RestorePreset(int idx);
  bool RestorePreset(const char* name);
  const char* GetPresetName(int idx) const;
  bool SerializePresets(ByteChunk* pChunk);
  int UnserializePresets(ByteChunk* pChunk, int startPos);
  void DirtyParameters();

  // ---- Program (fxp) and bank (fxb) files; true when written or applied ----
  bool SaveProgramAsFXP(const char* file);
  bool SaveBankAsFXB(const char* file);
  bool LoadProgramFromFXP(const char* file);
  bool LoadBankFromFXB(const char* file);

  // ---- Diagnostic dumps (source text for the preset makers) ----
  void DumpPresetSrcCode(const char* filename, const char* paramEnumNames[]);
  void DumpPresetBlob(const char* filename);
  void DumpBankBlob(const char* filename);

 protected:
  KitPtrList<ChannelIO> mChannelIO;
  KitMutex mMutex;
  char mEffectName[kMaxEffectNameLen + 1];
  char mProductName[kMaxEffectNameLen + 1];
  char mMfrName[kMaxEffectNameLen + 1];
  int32_t mUniqueID;
  int32_t mMfrID;
  int32_t mVersion;
  EAPI mAPI;
  EHost mHost = kHostUninit;
  int32_t mHostVersion = 0;
  bool mStateChunks;
  bool mIsInst;
  bool mDoesMIDI;
  int32_t mCurrentPresetIdx = 0;
  bool mChunkJustRestored = false;
  double mSampleRate = 44100.0;
  int32_t mBlockSize = 0;
  int32_t mLatency;
  int32_t mTailSize = 0;
  IGraphicsBase* mGraphics = nullptr;
  KitPtrList<IParam> mParams;
  KitPtrList<IPreset> mPresets;
  KitTypedBuf<double*> mInData;
  KitTypedBuf<double*> mOutData;
  KitPtrList<InChannel> mInChannels;
  KitPtrList<OutChannel> mOutChannels;
  KitPtrList<KitString> mInputBusLabels;
  KitPtrList<KitString> mOutputBusLabels;
  // Set by the process entries before each piece of a host block.
  bool mEndsHostBlock = true;

  // Block pieces: a host block longer than GetPieceFrames() is processed in
  // pieces of at most that many frames, so the scratch buffers never overrun.
  void AttachInputBuffers(int idx, int n, double** ppData, int offset, int nFrames);
  void AttachInputBuffers(int idx, int n, float** ppData, int offset, int nFrames);
  void AttachOutputBuffers(int idx, int n, double** ppData, int offset);
  void AttachOutputBuffers(int idx, int n, float** ppData, int offset);

 private:
  void ParseChannelIO(const char* channelIOStr);
  IPreset* NextUninitializedPreset();
  // Takes the first undefined slot and defines it with the name; null when
  // every slot is defined. Every preset maker goes through here.
  IPreset* DefineNextPreset(const char* name);
  // Replaces the preset's chunk with the current state (SerializeState).
  bool StoreStateInPreset(IPreset* preset);
  void DefaultUserPresetName(char* name) const;
  void WriteBlobLine(FILE* fp, const char* name, const ByteChunk* pChunk);
};

// The first slot whose flag is false, or null.
IPreset* GetNextUninitializedPreset(KitPtrList<IPreset>* pPresets);
// "user preset N", N = 1 + the count of names that contain "user preset".
void MakeDefaultUserPresetName(KitPtrList<IPreset>* pPresets, char* str);
