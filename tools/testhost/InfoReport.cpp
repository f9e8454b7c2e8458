/*
 * Queries a loaded effect and collects the answers as text. InfoReport reads the record's fields
 * first, then asks through the driver about names, programs, parameters, pins, speakers, editor
 * size, abilities and chunks, and appends the answers to one Lines object. The order of the calls
 * is the order of the report, so moving a query changes the output.
 */
#include "InfoReport.h"

#include <cstdio>
#include <cstring>

namespace {
// Collects the report; the Add overload for numbers, Hex and Float all format their value and end
// in the text overload, which alone sets the line format.
class Lines {
 public:
  void Add(const std::string& key, const std::string& value) { mText += key + "=" + value + "\n"; }
  void Add(const std::string& key, long long value) { Add(key, std::to_string(value)); }
  void Hex(const std::string& key, unsigned long long value) {
    char buf[32];
    std::snprintf(buf, sizeof(buf), "0x%llx", value);
    Add(key, buf);
  }
  void Float(const std::string& key, double value) {
    char buf[64];
    std::snprintf(buf, sizeof(buf), "%.6f", value);
    Add(key, buf);
  }
  const std::string& Text() const { return mText; }

 private:
  std::string mText;
};

// Reads the integer from its highest byte down, so 0x41424344 gives "ABCD". Bytes outside
// printable ASCII become '?', which keeps control characters and line breaks out of the report.
std::string FourCC(int v) {
  std::string s;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const char c = static_cast<char>((static_cast<unsigned>(v) >> shift) & 0xFF);
    s += (c >= 32 && c < 127) ? c : '?';
  }
  return s;
}

// The last entry differs from the fourth only in its capital R, so the report shows the answer to
// both spellings.
const char* const kCanDoTexts[] = {"sendVstEvents", "sendVstMidiEvent", "receiveVstEvents",
                                   "receiveVstMidiEvent", "receiveVstTimeInfo", "offline",
                                   "midiProgramNames", "bypass", "ReceiveVstMidiEvent"};
}  // namespace

std::string InfoReport(EffectDriver& d) {
  Lines out;
  AEffect* e = d.Effect();
  if (!e) return "";
  // The cast to unsigned keeps a negative int at 32 bits: -1 prints as 0xffffffff instead of being
  // widened to sixteen digits.
  out.Hex("effect.magic", static_cast<unsigned>(e->magic));
  out.Add("effect.numPrograms", e->numPrograms);
  out.Add("effect.numParams", e->numParams);
  out.Add("effect.numInputs", e->numInputs);
  out.Add("effect.numOutputs", e->numOutputs);
  out.Hex("effect.flags", static_cast<unsigned>(e->flags));
  out.Add("effect.initialDelay", e->initialDelay);
  out.Float("effect.ioRatio", e->ioRatio);
  out.Add("effect.uniqueID", FourCC(e->uniqueID));
  out.Add("effect.version", e->version);
  // Only the presence of a function pointer is listed, since its address would change between
  // builds and runs.
  out.Add("effect.callbacks", std::string(e->process ? "process " : "") +
                                  (e->processReplacing ? "processReplacing " : "") +
                                  (e->processDoubleReplacing ? "processDoubleReplacing " : "") +
                                  (e->setParameter ? "setParameter " : "") +
                                  (e->getParameter ? "getParameter" : ""));

  // Shared by the queries below; the value has to be added to the report before the next call
  // overwrites it.
  VstIntPtr r = 0;
  std::string s = d.Text(effGetEffectName, 0, &r);
  out.Add("effectName", s);
  out.Add("effectName.result", r);
  s = d.Text(effGetVendorString, 0, &r);
  out.Add("vendor", s);
  out.Add("vendor.result", r);
  s = d.Text(effGetProductString, 0, &r);
  out.Add("product", s);
  out.Add("product.result", r);
  out.Add("vendorVersion", d.Dispatch(effGetVendorVersion));
  out.Add("vstVersion", d.Dispatch(effGetVstVersion));
  out.Add("plugCategory", d.Dispatch(effGetPlugCategory));
  out.Hex("identify", static_cast<unsigned long long>(d.Dispatch(effIdentify)));
  out.Add("tailSize", d.Dispatch(effGetTailSize));

  out.Add("program.current", d.Dispatch(effGetProgram));
  out.Add("program.currentName", d.Text(effGetProgramName));
  // Names are asked for by index, so the current program need not be switched to list the others.
  for (int i = 0; i < e->numPrograms; ++i) {
    s = d.Text(effGetProgramNameIndexed, i, &r);
    out.Add("program." + std::to_string(i) + ".name", s);
    out.Add("program." + std::to_string(i) + ".result", r);
  }

  for (int i = 0; i < e->numParams; ++i) {
    const std::string p = "param." + std::to_string(i);
    out.Add(p + ".name", d.Text(effGetParamName, i));
    out.Add(p + ".label", d.Text(effGetParamLabel, i));
    out.Add(p + ".display", d.Text(effGetParamDisplay, i));
    out.Float(p + ".value", d.GetParameter(i));
    out.Add(p + ".canBeAutomated", d.Dispatch(effCanBeAutomated, i));
    out.Hex(p + ".stepped", static_cast<unsigned long long>(d.Dispatch(effVendorSpecific, 8, i)));
    for (float v : {0.0f, 0.5f, 1.0f}) {
      // Fresh and zeroed for each value, so a call that writes nothing gives an empty text and not
      // the previous answer. The value travels in the opt argument, and no SetParameter call is
      // made. A resulting key is "param.3.displayAt0.5".
      char buf[256] = {0};
      d.Dispatch(effVendorSpecific, 7, i, buf, v);
      char key[64];
      std::snprintf(key, sizeof(key), "%s.displayAt%.1f", p.c_str(), v);
      out.Add(key, buf);
    }
  }

  // Inputs come first, then outputs; the flag picks the opcode, the count and the key prefix.
  for (int input = 1; input >= 0; --input) {
    const char* dir = input ? "input" : "output";
    const int n = input ? e->numInputs : e->numOutputs;
    // The loop goes one index past the last pin to record how the plug-in answers an index out of
    // range: with two outputs it asks for 0, 1 and 2.
    for (int i = 0; i <= n; ++i) {
      VstPinProperties pin;
      std::memset(&pin, 0, sizeof(pin));
      const VstIntPtr res = d.Dispatch(input ? effGetInputProperties : effGetOutputProperties, i, 0, &pin);
      const std::string p = std::string(dir) + "." + std::to_string(i);
      out.Add(p + ".result", res);
      // Label and flags are listed only when the plug-in reports success; otherwise the result
      // line stands alone.
      if (res) {
        out.Add(p + ".label", pin.label);
        out.Hex(p + ".flags", static_cast<unsigned>(pin.flags));
      }
    }
  }

  // The plug-in hands back pointers to its own records: the input one through the value argument,
  // the output one through ptr. Both start as null so that an unanswered query adds no arrangement
  // line.
  VstSpeakerArrangement* inArr = nullptr;
  VstSpeakerArrangement* outArr = nullptr;
  out.Add("speakers.result", d.Dispatch(effGetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&inArr), &outArr));
  if (inArr) out.Add("speakers.input", std::to_string(inArr->type) + " " + std::to_string(inArr->numChannels));
  if (outArr) out.Add("speakers.output", std::to_string(outArr->type) + " " + std::to_string(outArr->numChannels));

  ERect* rect = nullptr;
  r = d.Dispatch(effEditGetRect, 0, 0, &rect);
  out.Add("editRect.result", r);
  // Both tests are needed before reading the rectangle, as a nonzero result does not prove that
  // the pointer was set.
  if (r && rect)
    out.Add("editRect", std::to_string(rect->top) + " " + std::to_string(rect->left) + " " +
                            std::to_string(rect->bottom) + " " + std::to_string(rect->right));

  for (const char* text : kCanDoTexts) out.Add(std::string("canDo.") + text, d.Dispatch(effCanDo, 0, 0, const_cast<char*>(text)));

  MidiKeyName key;
  // Zeroing leaves an empty name in the report when the plug-in does not fill one in.
  std::memset(&key, 0, sizeof(key));
  key.thisKeyNumber = 60;
  out.Add("midiKeyName.60.result", d.Dispatch(effGetMidiKeyName, 0, 0, &key));
  out.Add("midiKeyName.60", key.keyName);

  // Only the sizes are listed; an absent chunk shows as 0, because GetChunk then returns an empty
  // vector.
  out.Add("chunk.program.size", static_cast<long long>(d.GetChunk(false).size()));
  out.Add("chunk.bank.size", static_cast<long long>(d.GetChunk(true).size()));
  return out.Text();
}
