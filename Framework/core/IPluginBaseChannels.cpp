// Channel configuration, connections, scratch buffers and the routing of
// the host's buffers to the processing hook.
#include <cstdio>
#include <cstring>

#include "IPluginBase.h"

namespace {
// Frames of one piece for a block size: the block size, at most the bound.
int PieceFramesOf(int blockSize) {
  // A block size of 20000 gives 16384, one of 512 stays 512, and zero or a negative size gives 0.
  if (blockSize <= 0) return 0;
  return blockSize < IPluginBase::kMaxPieceFrames ? blockSize : IPluginBase::kMaxPieceFrames;
}

void ZeroBuffer(KitTypedBuf<double>& buf) {
  if (double* p = buf.Get()) std::memset(p, 0, sizeof(double) * static_cast<size_t>(buf.GetSize()));
}
}  // namespace

// Turns a list such as "1-1 2-2" into one ChannelIO per pair, then creates as many channels as the
// largest input and output counts, here two of each. A null string creates none.
void IPluginBase::ParseChannelIO(const char* channelIOStr) {
  int nInMax = 0, nOutMax = 0;
  const char* p = channelIOStr;
  while (p) {
    // Both counts start at 0 because sscanf leaves them untouched when the text does not parse.
    // Each space starts another pair, so pairs need exactly one between them and none at the end.
    int nIn = 0, nOut = 0;
    std::sscanf(p, "%d-%d", &nIn, &nOut);
    mChannelIO.Add(new ChannelIO(nIn, nOut));
    if (nIn > nInMax) nInMax = nIn;
    if (nOut > nOutMax) nOutMax = nOut;
    p = std::strchr(p, ' ');
    if (p) ++p;
  }
  // The slot arrays get their final size before the channels store addresses into them. Resizing
  // them later could leave every mSrc and mDest dangling.
  double** inSlots = mInData.Resize(nInMax);
  double** outSlots = mOutData.Resize(nOutMax);
  for (int i = 0; i < nInMax; ++i) {
    InChannel* ch = new InChannel;
    // Writing through mSrc changes the very entry of the array that the processing hook receives
    // for this channel.
    ch->mSrc = inSlots + i;
    mInChannels.Add(ch);
  }
  for (int i = 0; i < nOutMax; ++i) {
    OutChannel* ch = new OutChannel;
    ch->mDest = outSlots + i;
    mOutChannels.Add(ch);
  }
}

bool IPluginBase::LegalIO(int nIn, int nOut) const {
  for (int i = 0; i < mChannelIO.GetSize(); ++i) {
    const ChannelIO* io = mChannelIO.Get(i);
    // A negative count matches anything, but both counts must fit the same pair: with "1-1 2-2",
    // (-1, 2) is legal and (1, 2) is not.
    if ((nIn < 0 || io->mIn == nIn) && (nOut < 0 || io->mOut == nOut)) return true;
  }
  return false;
}

void IPluginBase::LimitToStereoIO() {
  // Going through this call also points the slots of the dropped inputs at their scratch buffers,
  // so no old host pointer stays behind.
  if (NInChannels() > 2) SetInputChannelConnections(2, NInChannels() - 2, false);
  for (int i = 2; i < NOutChannels(); ++i) mOutChannels.Get(i)->mConnected = true;
}

// Channels past the last are ignored. A newly connected channel keeps its old slot until the next
// AttachInputBuffers, so attach before processing.
void IPluginBase::SetInputChannelConnections(int idx, int n, bool connected) {
  if (idx < 0) return;
  const int end = idx + n < NInChannels() ? idx + n : NInChannels();
  for (int i = idx; i < end; ++i) {
    InChannel* ch = mInChannels.Get(i);
    ch->mConnected = connected;
    // The scratch buffer is not cleared here and may hold earlier samples; ZeroScratchBuffers
    // clears it.
    if (!connected) *ch->mSrc = ch->mScratchBuf.Get();
  }
}

void IPluginBase::SetOutputChannelConnections(int idx, int n, bool connected) {
  if (idx < 0) return;
  const int end = idx + n < NOutChannels() ? idx + n : NOutChannels();
  for (int i = idx; i < end; ++i) {
    OutChannel* ch = mOutChannels.Get(i);
    ch->mConnected = connected;
    // The hook can then write this output like the others; the samples stay in the scratch buffer
    // and are not copied to the host.
    if (!connected) *ch->mDest = ch->mScratchBuf.Get();
  }
}

bool IPluginBase::IsInChannelConnected(int chIdx) const {
  const InChannel* ch = mInChannels.Get(chIdx);
  return ch && ch->mConnected;
}

bool IPluginBase::IsOutChannelConnected(int chIdx) const {
  const OutChannel* ch = mOutChannels.Get(chIdx);
  return ch && ch->mConnected;
}

int IPluginBase::GetPieceFrames() const { return PieceFramesOf(mBlockSize); }

void IPluginBase::SetBlockSize(int blockSize) {
  // An unchanged size returns early, so the scratch buffers are not cleared in that case.
  if (blockSize == mBlockSize) return;
  const int frames = PieceFramesOf(blockSize);
  // Room for every buffer first: when an allocation fails, every channel and
  // the block size are still as they were. The resizes below allocate nothing.
  for (int i = 0; i < NInChannels(); ++i) mInChannels.Get(i)->mScratchBuf.Reserve(frames);
  for (int i = 0; i < NOutChannels(); ++i) mOutChannels.Get(i)->mScratchBuf.Reserve(frames);
  for (int i = 0; i < NInChannels(); ++i) {
    InChannel* ch = mInChannels.Get(i);
    double* buf = ch->mScratchBuf.Resize(frames);
    ZeroBuffer(ch->mScratchBuf);
    // Resizing may have moved the buffer, so a disconnected slot needs the new address. Connected
    // slots get theirs from the next attach call.
    if (!ch->mConnected) *ch->mSrc = buf;
  }
  for (int i = 0; i < NOutChannels(); ++i) {
    OutChannel* ch = mOutChannels.Get(i);
    double* buf = ch->mScratchBuf.Resize(frames);
    ZeroBuffer(ch->mScratchBuf);
    if (!ch->mConnected) *ch->mDest = buf;
  }
  // Stores the size as the host named it, not the bounded one; GetPieceFrames applies the bound
  // again.
  mBlockSize = blockSize;
}

void IPluginBase::AttachInputBuffers(int idx, int n, double** ppData, int nFrames) {
  AttachInputBuffers(idx, n, ppData, 0, nFrames);
}
void IPluginBase::AttachInputBuffers(int idx, int n, float** ppData, int nFrames) {
  AttachInputBuffers(idx, n, ppData, 0, nFrames);
}
void IPluginBase::AttachOutputBuffers(int idx, int n, double** ppData) {
  AttachOutputBuffers(idx, n, ppData, 0);
}
void IPluginBase::AttachOutputBuffers(int idx, int n, float** ppData) {
  AttachOutputBuffers(idx, n, ppData, 0);
}

// The k-th host pointer goes to the k-th connected channel; offset selects
// the piece of the host's block being processed.
void IPluginBase::AttachInputBuffers(int idx, int n, double** ppData, int offset, int) {
  if (idx < 0) return;
  const int end = idx + n < NInChannels() ? idx + n : NInChannels();
  for (int i = idx; i < end; ++i) {
    InChannel* ch = mInChannels.Get(i);
    // The host pointer advances only for connected channels: with 0 and 2 connected and 1 not,
    // channel 2 takes the second pointer. The samples are used in place, so the host's buffer must
    // stay valid through processing.
    if (ch->mConnected) *ch->mSrc = *(ppData++) + offset;
  }
}

// Float input is widened into the scratch buffer, and the hook reads that copy. The buffer holds
// GetPieceFrames() samples, so nFrames must not exceed that.
void IPluginBase::AttachInputBuffers(int idx, int n, float** ppData, int offset, int nFrames) {
  if (idx < 0) return;
  const int end = idx + n < NInChannels() ? idx + n : NInChannels();
  for (int i = idx; i < end; ++i) {
    InChannel* ch = mInChannels.Get(i);
    if (!ch->mConnected) continue;
    const float* src = *(ppData++) + offset;
    double* dst = ch->mScratchBuf.Get();
    for (int s = 0; s < nFrames; ++s) dst[s] = src[s];
    *ch->mSrc = dst;
  }
}

// The hook writes straight into the host's memory here, so no copy follows processing.
void IPluginBase::AttachOutputBuffers(int idx, int n, double** ppData, int offset) {
  if (idx < 0) return;
  const int end = idx + n < NOutChannels() ? idx + n : NOutChannels();
  for (int i = idx; i < end; ++i) {
    OutChannel* ch = mOutChannels.Get(i);
    if (ch->mConnected) *ch->mDest = *(ppData++) + offset;
  }
}

// The hook renders into the scratch buffer, and mFDest remembers where the float version of
// ProcessBuffers delivers the result. The two must be used as a pair.
void IPluginBase::AttachOutputBuffers(int idx, int n, float** ppData, int offset) {
  if (idx < 0) return;
  const int end = idx + n < NOutChannels() ? idx + n : NOutChannels();
  for (int i = idx; i < end; ++i) {
    OutChannel* ch = mOutChannels.Get(i);
    if (!ch->mConnected) continue;
    *ch->mDest = ch->mScratchBuf.Get();
    ch->mFDest = *(ppData++) + offset;
  }
}

// The unnamed first argument only selects the overload by its type. A side without channels is
// passed as null.
void IPluginBase::ProcessBuffers(double, int nFrames) {
  ProcessDoubleReplacing(NInChannels() ? mInData.Get() : nullptr,
                         NOutChannels() ? mOutData.Get() : nullptr, nFrames);
}

void IPluginBase::ProcessBuffers(float, int nFrames) {
  // The literal 0.0 is a double and so picks the double overload, which runs the hook; the loop
  // below then narrows its output to float.
  ProcessBuffers(0.0, nFrames);
  for (int i = 0; i < NOutChannels(); ++i) {
    OutChannel* ch = mOutChannels.Get(i);
    // A disconnected channel has no current host buffer, so mFDest must not be used.
    if (!ch->mConnected) continue;
    const double* src = ch->mScratchBuf.Get();
    for (int s = 0; s < nFrames; ++s) ch->mFDest[s] = static_cast<float>(src[s]);
  }
}

void IPluginBase::ProcessBuffersAccumulating(float, int nFrames) {
  ProcessBuffers(0.0, nFrames);
  for (int i = 0; i < NOutChannels(); ++i) {
    OutChannel* ch = mOutChannels.Get(i);
    if (!ch->mConnected) continue;
    const double* src = ch->mScratchBuf.Get();
    // Adds to what the host's buffer already holds, so the host must have filled it beforehand.
    for (int s = 0; s < nFrames; ++s) ch->mFDest[s] += static_cast<float>(src[s]);
  }
}

void IPluginBase::PassThroughBuffers(double, int nFrames) {
  // The qualified name bypasses virtual dispatch, so the plain copy runs even when a plug-in
  // overrides the hook.
  IPluginBase::ProcessDoubleReplacing(NInChannels() ? mInData.Get() : nullptr,
                                      NOutChannels() ? mOutData.Get() : nullptr, nFrames);
}

void IPluginBase::PassThroughBuffers(float, int nFrames) {
  PassThroughBuffers(0.0, nFrames);
  for (int i = 0; i < NOutChannels(); ++i) {
    OutChannel* ch = mOutChannels.Get(i);
    if (!ch->mConnected) continue;
    const double* src = ch->mScratchBuf.Get();
    for (int s = 0; s < nFrames; ++s) ch->mFDest[s] = static_cast<float>(src[s]);
  }
}

void IPluginBase::ZeroScratchBuffers() {
  for (int i = 0; i < NInChannels(); ++i) ZeroBuffer(mInChannels.Get(i)->mScratchBuf);
  for (int i = 0; i < NOutChannels(); ++i) ZeroBuffer(mOutChannels.Get(i)->mScratchBuf);
}

// Default processing copies input i to output i and silences outputs without an input: with one
// input and two outputs, the second is zeroed. Loop limits come from the channel counts, so a null
// array for a side without channels is never read.
void IPluginBase::ProcessDoubleReplacing(double** inputs, double** outputs, int nFrames) {
  const int nIn = NInChannels(), nOut = NOutChannels();
  for (int i = 0; i < nOut; ++i) {
    double* out = outputs[i];
    if (!out) continue;
    if (i < nIn && inputs[i])
      std::memcpy(out, inputs[i], sizeof(double) * static_cast<size_t>(nFrames));
    else
      std::memset(out, 0, sizeof(double) * static_cast<size_t>(nFrames));
  }
}

void IPluginBase::SetInputLabel(int idx, const char* label) {
  if (InChannel* ch = mInChannels.Get(idx)) ch->mLabel.Set(label);
}

void IPluginBase::SetOutputLabel(int idx, const char* label) {
  if (OutChannel* ch = mOutChannels.Get(idx)) ch->mLabel.Set(label);
}

const char* IPluginBase::GetInputLabel(int idx) const {
  const InChannel* ch = mInChannels.Get(idx);
  return ch ? ch->mLabel.Get() : "";
}

const char* IPluginBase::GetOutputLabel(int idx) const {
  const OutChannel* ch = mOutChannels.Get(idx);
  return ch ? ch->mLabel.Get() : "";
}

namespace {
void SetBusLabel(KitPtrList<KitString>& list, int idx, const char* label) {
  if (idx < 0 || !label) return;
  // The old label is removed before the new one goes in at the same index; inserting alone would
  // shift the labels behind it. A null label returns earlier and keeps the old one.
  if (idx < list.GetSize()) list.Delete(idx, true);
  list.Insert(idx, new KitString(label));
}
}  // namespace

void IPluginBase::SetInputBusLabel(int idx, const char* label) {
  if (idx > 1) return;  // two input buses: main and side chain
  SetBusLabel(mInputBusLabels, idx, label);
}

// Unlike the input side, this sets no upper limit on the index.
void IPluginBase::SetOutputBusLabel(int idx, const char* label) { SetBusLabel(mOutputBusLabels, idx, label); }

const char* IPluginBase::GetInputBusLabel(int idx) const {
  const KitString* s = mInputBusLabels.Get(idx);
  return s ? s->Get() : "";
}

const char* IPluginBase::GetOutputBusLabel(int idx) const {
  const KitString* s = mOutputBusLabels.Get(idx);
  // A bus without a label gives an empty string, so callers need no null check for it.
  return s ? s->Get() : "";
}
