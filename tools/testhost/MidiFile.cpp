#include "MidiFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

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
    if (status == 0xFF) {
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
      uint32_t len;
      if (!r.VarLen(&len) || !r.Skip(len)) return false;
      continue;
    }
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
    events->push_back({tick, (*order)++, false, 0, status, data1, data2});
  }
  return true;
}
}  // namespace

bool ParseMidiFile(const std::vector<uint8_t>& b, double sampleRate, MidiSequence* out, std::string* error) {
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
  for (int t = 0; t < nTracks; ++t) {
    if (pos + 8 > b.size() || b[pos] != 'M' || b[pos + 1] != 'T' || b[pos + 2] != 'r' || b[pos + 3] != 'k') {
      *error = "a track is missing";
      return false;
    }
    const size_t len = BE32(b, pos + 4);
    if (len > b.size() - pos - 8) {
      *error = "a track is cut short";
      return false;
    }
    if (!ReadTrack(b, pos + 8, pos + 8 + len, &events, &order)) {
      *error = "a track is corrupt";
      return false;
    }
    pos += 8 + len;
  }
  std::stable_sort(events.begin(), events.end(), [](const TickEvent& x, const TickEvent& y) {
    return x.tick != y.tick ? x.tick < y.tick : x.order < y.order;
  });
  double seconds = 0.0;
  uint64_t lastTick = 0;
  double secondsPerTick = 0.5 / division;  // 120 bpm
  for (const TickEvent& e : events) {
    seconds += static_cast<double>(e.tick - lastTick) * secondsPerTick;
    lastTick = e.tick;
    if (e.isTempo) {
      secondsPerTick = e.tempo / 1000000.0 / division;
    } else {
      const int64_t frame = static_cast<int64_t>(std::floor(seconds * sampleRate + 0.5));
      out->push_back({frame, e.status, e.data1, e.data2});
    }
  }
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
