#include "MidiFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {
struct TickEvent {
  uint64_t tick;
  int order;  // file order, so events at one tick keep it
  bool isTempo;
  uint32_t tempo;  // microseconds per quarter note
  uint8_t status, data1, data2;
};

class Reader {
 public:
  Reader(const std::vector<uint8_t>& b, size_t pos, size_t end) : mB(b), mPos(pos), mEnd(end) {}
  bool Byte(uint8_t* v) {
    if (mPos >= mEnd) return false;
    *v = mB[mPos++];
    return true;
  }
  bool VarLen(uint32_t* v) {
    *v = 0;
    for (int i = 0; i < 4; ++i) {
      uint8_t c;
      if (!Byte(&c)) return false;
      *v = (*v << 7) | (c & 0x7Fu);
      if (!(c & 0x80)) return true;
    }
    return false;
  }
  bool Skip(uint32_t n) {
    if (n > mEnd - mPos) return false;
    mPos += n;
    return true;
  }
  size_t Pos() const { return mPos; }
  bool AtEnd() const { return mPos >= mEnd; }

 private:
  const std::vector<uint8_t>& mB;
  size_t mPos, mEnd;
};

uint32_t BE32(const std::vector<uint8_t>& b, size_t p) {
  return (static_cast<uint32_t>(b[p]) << 24) | (static_cast<uint32_t>(b[p + 1]) << 16) |
         (static_cast<uint32_t>(b[p + 2]) << 8) | b[p + 3];
}
uint16_t BE16(const std::vector<uint8_t>& b, size_t p) { return static_cast<uint16_t>((b[p] << 8) | b[p + 1]); }

bool ReadTrack(const std::vector<uint8_t>& b, size_t pos, size_t end, std::vector<TickEvent>* events,
               int* order) {
  Reader r(b, pos, end);
  uint64_t tick = 0;
  uint8_t running = 0;
  while (!r.AtEnd()) {
    uint32_t delta;
    if (!r.VarLen(&delta)) return false;
    tick += delta;
    uint8_t status;
    if (!r.Byte(&status)) return false;
    // SysEx and meta events end running status: a data byte after one has no
    // status to borrow.
    if (status == 0xFF) {
      running = 0;
      uint8_t type;
      uint32_t len;
      if (!r.Byte(&type) || !r.VarLen(&len)) return false;
      if (type == 0x51 && len == 3) {
        uint8_t a = 0, c = 0, d = 0;
        if (!r.Byte(&a) || !r.Byte(&c) || !r.Byte(&d)) return false;
        events->push_back({tick, (*order)++, true, (uint32_t(a) << 16) | (uint32_t(c) << 8) | d, 0, 0, 0});
      } else if (!r.Skip(len)) {
        return false;
      }
      if (type == 0x2F) return true;  // end of track
      continue;
    }
    if (status == 0xF0 || status == 0xF7) {
      running = 0;
      uint32_t len;
      if (!r.VarLen(&len) || !r.Skip(len)) return false;
      continue;
    }
    // The other system messages (F1..FE) have no place in a track: the file
    // format carries them only inside an F7 escape.
    if (status >= 0xF1) return false;
    uint8_t data1;
    if (status & 0x80) {
      running = status;
      if (!r.Byte(&data1)) return false;
    } else {
      if (!running) return false;
      data1 = status;
      status = running;
    }
    uint8_t data2 = 0;
    const uint8_t kind = status & 0xF0;
    if (kind != 0xC0 && kind != 0xD0 && !r.Byte(&data2)) return false;
    if ((data1 | data2) & 0x80) return false;  // data bytes are 7-bit
    events->push_back({tick, (*order)++, false, 0, status, data1, data2});
  }
  return true;
}

// The frame of a time in seconds, when it is a frame a render can reach.
bool FrameAt(double seconds, double sampleRate, int64_t* frame) {
  const double f = std::floor(seconds * sampleRate + 0.5);
  // Also false for NaN; below 2^53 the conversion is exact and defined.
  if (!(f >= 0.0 && f < 9007199254740992.0)) return false;
  *frame = static_cast<int64_t>(f);
  return true;
}
}  // namespace

bool ParseMidiFile(const std::vector<uint8_t>& b, double sampleRate, MidiSequence* out, std::string* error) {
  if (!(sampleRate > 0.0) || !std::isfinite(sampleRate)) {
    *error = "the sample rate is not a rate";
    return false;
  }
  if (b.size() < 14 || b[0] != 'M' || b[1] != 'T' || b[2] != 'h' || b[3] != 'd' || BE32(b, 4) < 6) {
    *error = "not a Standard MIDI File";
    return false;
  }
  const uint16_t nTracks = BE16(b, 10);
  const uint16_t division = BE16(b, 12);
  if (division & 0x8000 || division == 0) {
    *error = "only files timed in ticks per quarter note are read";
    return false;
  }
  std::vector<TickEvent> events;
  int order = 0;
  size_t pos = 8 + BE32(b, 4);
  // Chunks of types other than tracks may stand anywhere after the header;
  // a reader skips them. Each chunk read moves on by at least its 8 header
  // bytes and never past the file's end, so the walk ends.
  for (int t = 0; t < nTracks;) {
    if (pos + 8 > b.size()) {
      *error = "a track is missing";
      return false;
    }
    const bool isTrack = b[pos] == 'M' && b[pos + 1] == 'T' && b[pos + 2] == 'r' && b[pos + 3] == 'k';
    const size_t len = BE32(b, pos + 4);
    if (len > b.size() - pos - 8) {
      *error = isTrack ? "a track is cut short" : "a chunk is cut short";
      return false;
    }
    if (isTrack) {
      if (!ReadTrack(b, pos + 8, pos + 8 + len, &events, &order)) {
        *error = "a track is corrupt";
        return false;
      }
      ++t;
    }
    pos += 8 + len;
  }
  std::stable_sort(events.begin(), events.end(), [](const TickEvent& x, const TickEvent& y) {
    return x.tick != y.tick ? x.tick < y.tick : x.order < y.order;
  });
  double seconds = 0.0;
  uint64_t lastTick = 0;
  double secondsPerTick = 0.5 / division;  // 120 bpm
  MidiSequence timed;
  for (const TickEvent& e : events) {
    seconds += static_cast<double>(e.tick - lastTick) * secondsPerTick;
    lastTick = e.tick;
    if (seconds > kMaxMidiFileSeconds) {
      *error = "the file lasts longer than " + std::to_string(static_cast<int>(kMaxMidiFileSeconds)) + " seconds";
      return false;
    }
    if (e.isTempo) {
      secondsPerTick = e.tempo / 1000000.0 / division;
      continue;
    }
    int64_t frame = 0;
    if (!FrameAt(seconds, sampleRate, &frame)) {
      *error = "an event lies beyond any frame the render can reach";
      return false;
    }
    timed.push_back({frame, e.status, e.data1, e.data2});
  }
  out->insert(out->end(), timed.begin(), timed.end());
  return true;
}

bool ReadMidiFile(const std::string& path, double sampleRate, MidiSequence* out, std::string* error) {
  FILE* fp = std::fopen(path.c_str(), "rb");
  if (!fp) {
    *error = "cannot open " + path;
    return false;
  }
  std::vector<uint8_t> b;
  uint8_t buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof(buf), fp)) > 0) b.insert(b.end(), buf, buf + n);
  std::fclose(fp);
  return ParseMidiFile(b, sampleRate, out, error);
}
