/*
 * Renders a plug-in's output offline, block by block. Each pass delivers the block's MIDI events,
 * sets the host's sample position, calls the process function chosen by the mode and appends the
 * result to the output channels. Only time spent in the process calls is added up.
 */
#include "Renderer.h"

#include <algorithm>
#include <chrono>

WavData Render(EffectDriver& driver, const MidiSequence& midi, const RenderSettings& s, double* processSeconds) {
  using Clock = std::chrono::steady_clock;
  Clock::duration inPlugin{};
  WavData wav;
  wav.sampleRate = static_cast<int>(s.sampleRate);
  AEffect* e = driver.Effect();
  // Without an effect, or with nothing to render, the result has a sample rate but no channels,
  // and processSeconds is left untouched.
  if (!e || s.blockSize <= 0 || s.frames <= 0) return wav;
  const int nIn = e->numInputs, nOut = e->numOutputs;
  const size_t block = static_cast<size_t>(s.blockSize);
  // The inputs are filled with zeros and not written again here, so the plug-in is fed silence.
  std::vector<std::vector<float>> fin(static_cast<size_t>(nIn), std::vector<float>(block, 0.0f));
  std::vector<std::vector<float>> fout(static_cast<size_t>(nOut), std::vector<float>(block, 0.0f));
  std::vector<std::vector<double>> din(static_cast<size_t>(nIn), std::vector<double>(block, 0.0));
  std::vector<std::vector<double>> dout(static_cast<size_t>(nOut), std::vector<double>(block, 0.0));
  // These pointers stay valid because the buffers are not resized after this point.
  std::vector<float*> finP, foutP;
  std::vector<double*> dinP, doutP;
  for (auto& v : fin) finP.push_back(v.data());
  for (auto& v : fout) foutP.push_back(v.data());
  for (auto& v : din) dinP.push_back(v.data());
  for (auto& v : dout) doutP.push_back(v.data());
  wav.channels.assign(static_cast<size_t>(nOut), {});

  // Carries over from block to block, which requires midi to be sorted by frame. Events at or
  // after s.frames are not sent.
  size_t next = 0;
  for (int64_t start = 0; start < s.frames; start += s.blockSize) {
    // The last block may be shorter: 1000 frames in blocks of 512 run as 512 and 488.
    const int n = static_cast<int>(std::min<int64_t>(s.blockSize, s.frames - start));
    std::vector<EffectDriver::Midi> events;
    while (next < midi.size() && midi[next].frame < start + n) {
      const TimedMidi& m = midi[next++];
      // Offsets count from the start of the block: frame 600 in the block starting at 512 gets 88.
      // A frame before the block, such as a negative one, is moved to 0.
      const int offset = m.frame < start ? 0 : static_cast<int>(m.frame - start);
      events.push_back({offset, m.status, m.data1, m.data2});
    }
    if (!events.empty()) driver.SendMidi(events);
    driver.Host().mSamplePos = static_cast<double>(start);
    Clock::time_point began = Clock::now();
    switch (s.mode) {
      case ProcessMode::kDoubleReplacing:
        e->processDoubleReplacing(e, dinP.data(), doutP.data(), n);
        inPlugin += Clock::now() - began;
        for (int c = 0; c < nOut; ++c)
          for (int i = 0; i < n; ++i) wav.channels[c].push_back(static_cast<float>(dout[c][i]));
        break;
      case ProcessMode::kAccumulating:
        // The process call adds to what the buffer holds, so the previous block has to be cleared
        // or it would sound again. The clock restarts afterwards to leave the clearing out of the
        // measured time.
        for (auto& v : fout) std::fill(v.begin(), v.end(), 0.0f);
        began = Clock::now();
        e->process(e, finP.data(), foutP.data(), n);
        inPlugin += Clock::now() - began;
        for (int c = 0; c < nOut; ++c) wav.channels[c].insert(wav.channels[c].end(), fout[c].begin(), fout[c].begin() + n);
        break;
      case ProcessMode::kReplacing:
        e->processReplacing(e, finP.data(), foutP.data(), n);
        inPlugin += Clock::now() - began;
        for (int c = 0; c < nOut; ++c) wav.channels[c].insert(wav.channels[c].end(), fout[c].begin(), fout[c].begin() + n);
        break;
    }
  }
  if (processSeconds) *processSeconds = std::chrono::duration<double>(inPlugin).count();
  return wav;
}
