// vsthost: loads a VST 2.4 plug-in library through its entry point and
// drives it as a DAW does, printing key=value lines.
//
//   vsthost PLUGIN [options] [actions] COMMAND [command options]
//   options:  --main (create through "main")  --rate HZ  --block N  --tempo BPM  --offline
//             --product TEXT --host-version N (the host's product string and decimal version)
//   actions (in order): --param I=V (normalized)  --program N  --load-chunk FILE
//                       --save-chunk FILE  --bank (later chunk actions use the bank request)
//   commands: info
//             render --out FILE.wav (--notes LIST | --midi FILE.mid) [--frames N]
//                    [--double | --accumulate]   (a MIDI file may last at most 10 minutes)
//             none
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "EffectDriver.h"
#include "InfoReport.h"
#include "MidiFile.h"
#include "NoteList.h"
#include "PluginLibrary.h"
#include "Renderer.h"

namespace {
// Rates a render can hold, far past any audio rate: the WAV header keeps the
// rate, and rate x channels x 4 bytes a second, in 32 bits, and the frame
// counts derived from it stay exact. Outside (or not a number at all) the
// conversions from it would be undefined.
constexpr double kLowestRate = 1.0, kHighestRate = 10000000.0;

int Usage(const char* msg) {
  std::fprintf(stderr, "vsthost: %s\nusage: vsthost PLUGIN [options] [actions] info|render|none [...]\n", msg);
  return 2;
}

bool ReadFile(const std::string& path, std::vector<uint8_t>* out) {
  FILE* fp = std::fopen(HostNativePath(path).c_str(), "rb");
  if (!fp) return false;
  uint8_t buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof(buf), fp)) > 0) out->insert(out->end(), buf, buf + n);
  std::fclose(fp);
  return true;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* fp = std::fopen(HostNativePath(path).c_str(), "wb");
  if (!fp) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), fp) == bytes.size();
  return std::fclose(fp) == 0 && ok;
}

struct Action {
  std::string name, arg;
};
}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage("missing arguments");
  const std::string plugin = argv[1];
  EffectDriver::Entry entry = EffectDriver::Entry::kVSTPluginMain;
  double rate = 44100.0, tempo = 120.0;
  int block = 512, processLevel = kVstProcessLevelRealtime, hostVersion = -1;
  std::string product;
  std::vector<Action> actions;
  std::string command;
  int i = 2;
  for (; i < argc && command.empty(); ++i) {
    const std::string a = argv[i];
    const bool hasArg = i + 1 < argc;
    if (a == "--main") entry = EffectDriver::Entry::kMain;
    else if (a == "--offline") processLevel = kVstProcessLevelOffline;
    else if (a == "--bank") actions.push_back({a, ""});
    else if (a == "--rate" && hasArg) rate = std::atof(argv[++i]);
    else if (a == "--block" && hasArg) block = std::atoi(argv[++i]);
    else if (a == "--tempo" && hasArg) tempo = std::atof(argv[++i]);
    else if (a == "--product" && hasArg) product = argv[++i];
    else if (a == "--host-version" && hasArg) hostVersion = std::atoi(argv[++i]);
    else if ((a == "--param" || a == "--program" || a == "--load-chunk" || a == "--save-chunk") && hasArg)
      actions.push_back({a, argv[++i]});
    else if (a == "info" || a == "render" || a == "none") command = a;
    else return Usage(("unknown argument " + a).c_str());
  }
  if (command.empty()) return Usage("missing command");
  if (!(rate >= kLowestRate && rate <= kHighestRate)) return Usage("--rate wants a number of Hz from 1 to 10000000");
  if (block <= 0) return Usage("bad block size");

  EffectDriver d;
  if (!product.empty()) d.Host().mProductString = product;
  if (hostVersion >= 0) d.Host().mVendorVersion = hostVersion;
  d.Host().mTempo = tempo;
  d.Host().mProcessLevel = processLevel;
  if (!d.Load(plugin, entry)) {
    std::fprintf(stderr, "vsthost: %s\n", d.Error().c_str());
    return 1;
  }
  d.Start(rate, block);

  bool bank = false;
  for (const Action& act : actions) {
    if (act.name == "--bank") {
      bank = true;
    } else if (act.name == "--param") {
      const size_t eq = act.arg.find('=');
      if (eq == std::string::npos) return Usage("--param wants I=V");
      const int idx = std::atoi(act.arg.substr(0, eq).c_str());
      d.SetParameter(idx, static_cast<float>(std::atof(act.arg.substr(eq + 1).c_str())));
      std::printf("param.%d.set=%.6f\n", idx, d.GetParameter(idx));
    } else if (act.name == "--program") {
      d.Dispatch(effSetProgram, 0, std::atoi(act.arg.c_str()));
      std::printf("program.set=%d\n", static_cast<int>(d.Dispatch(effGetProgram)));
    } else if (act.name == "--load-chunk") {
      std::vector<uint8_t> bytes;
      if (!ReadFile(act.arg, &bytes)) return Usage(("cannot read " + act.arg).c_str());
      std::printf("chunk.load=%d\n", static_cast<int>(d.SetChunk(bytes, bank)));
    } else if (act.name == "--save-chunk") {
      const std::vector<uint8_t> bytes = d.GetChunk(bank);
      if (!WriteFile(act.arg, bytes)) return Usage(("cannot write " + act.arg).c_str());
      std::printf("chunk.save=%d\n", static_cast<int>(bytes.size()));
    }
  }

  if (command == "info") {
    std::fputs(InfoReport(d).c_str(), stdout);
  } else if (command == "render") {
    RenderSettings s;
    s.sampleRate = rate;
    s.blockSize = block;
    std::string out, notes, midiFile;
    for (; i < argc; ++i) {
      const std::string a = argv[i];
      const bool hasArg = i + 1 < argc;
      if (a == "--out" && hasArg) out = argv[++i];
      else if (a == "--notes" && hasArg) notes = argv[++i];
      else if (a == "--midi" && hasArg) midiFile = argv[++i];
      else if (a == "--frames" && hasArg) s.frames = std::atoll(argv[++i]);
      else if (a == "--double") s.mode = ProcessMode::kDoubleReplacing;
      else if (a == "--accumulate") s.mode = ProcessMode::kAccumulating;
      else return Usage(("unknown render argument " + a).c_str());
    }
    if (out.empty()) return Usage("render wants --out");
    MidiSequence seq;
    std::string error;
    if (!notes.empty() && !ParseNoteList(notes, &seq, &error)) return Usage(error.c_str());
    if (!midiFile.empty() && !ReadMidiFile(HostNativePath(midiFile), rate, &seq, &error)) return Usage(error.c_str());
    if (s.frames <= 0) s.frames = (seq.empty() ? 0 : seq.back().frame) + static_cast<int64_t>(rate / 2);
    double seconds = 0.0;
    const WavData wav = Render(d, seq, s, &seconds);
    if (!WriteWavFloat(HostNativePath(out), wav)) return Usage(("cannot write " + out).c_str());
    std::printf("render.frames=%lld\nrender.channels=%d\nrender.events=%d\n",
                static_cast<long long>(s.frames), static_cast<int>(wav.channels.size()), static_cast<int>(seq.size()));
    // Seconds of audio per second spent in the plug-in: how much faster than
    // real time it renders (for reading, never for passing).
    const double audioSeconds = static_cast<double>(s.frames) / rate;
    std::printf("render.process_seconds=%.6f\nrender.realtime_factor=%.2f\n", seconds,
                seconds > 0.0 ? audioSeconds / seconds : 0.0);
  }

  std::printf("host.wantMidi=%d\nhost.automate=%d\nhost.beginEdit=%d\nhost.endEdit=%d\nhost.getTime=%d\n",
              d.Host().mWantMidiCount.load(), d.Host().mAutomateCount.load(), d.Host().mBeginEditCount.load(),
              d.Host().mEndEditCount.load(), d.Host().mGetTimeCount.load());
  d.Close();
  return 0;
}
