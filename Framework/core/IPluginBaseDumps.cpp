// Diagnostic dumps: preset definitions written as source text that the
// preset makers read back.
#include <cstdio>

#include "Base64.h"
#include "IPluginBase.h"

// Values are printed in the C type MakePresetFromNamedParams reads back: int for int and enum
// kinds, true or false for bool, which promote to int, and double otherwise. paramEnumNames needs
// NParams() entries in parameter order.
void IPluginBase::DumpPresetSrcCode(const char* filename, const char* paramEnumNames[]) {
  FILE* fp = std::fopen(filename, "w");
  if (!fp) return;
  std::fprintf(fp, "  MakePresetFromNamedParams(\"name\", %d", NParams());
  for (int i = 0; i < NParams(); ++i) {
    const IParam* param = GetParam(i);
    std::fprintf(fp, ",\n    %s, ", paramEnumNames[i]);
    switch (param->Type()) {
      case kParamKindInt:
      case kParamKindEnum:
        std::fprintf(fp, "%d", param->Int());
        break;
      case kParamKindBool:
        std::fprintf(fp, "%s", param->Value() >= 0.5 ? "true" : "false");
        break;
      default:
        // The decimals keep the literal a double: 1 becomes 1.000000, while a bare 1 would be
        // passed as an int.
        std::fprintf(fp, "%.6f", param->Value());
        break;
    }
  }
  std::fprintf(fp, ");\n");
  std::fclose(fp);
}

// The size written is that of the raw chunk, not of its Base64 text, because MakePresetFromBlob
// sizes its buffer with it before decoding.
void IPluginBase::WriteBlobLine(FILE* fp, const char* name, const ByteChunk* pChunk) {
  KitString encoded;
  Base64Encode(pChunk->GetBytes(), pChunk->Size(), &encoded);
  std::fprintf(fp, "MakePresetFromBlob(\"%s\", \"%s\", %i);\n", name, encoded.Get(), pChunk->Size());
}

void IPluginBase::DumpPresetBlob(const char* filename) {
  const IPreset* preset = mPresets.Get(mCurrentPresetIdx);
  // Checked before the file is opened, so a missing preset does not truncate an existing file.
  if (!preset) return;
  FILE* fp = std::fopen(filename, "w");
  if (!fp) return;
  WriteBlobLine(fp, "name", &preset->mChunk);
  std::fclose(fp);
}

void IPluginBase::DumpBankBlob(const char* filename) {
  FILE* fp = std::fopen(filename, "w");
  if (!fp) return;
  for (int i = 0; i < NPresets(); ++i) {
    const IPreset* preset = mPresets.Get(i);
    WriteBlobLine(fp, preset->mName, &preset->mChunk);
  }
  std::fclose(fp);
}
