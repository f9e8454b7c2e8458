#pragma once
// Tracing (switched off: it costs nothing and writes nothing) and small text
// and time helpers of the framework.
#include <cstdint>

#include "KitString.h"

#define TRACELOC __FUNCTION__, __LINE__

void Trace(const char* funcName, int line, const char* format, ...);
const char* VSTOpcodeStr(int opCode);
const char* AUSelectStr(int select);
const char* AUPropertyStr(int propID);
const char* AUScopeStr(int scope);

// A clock-based timer: Every(seconds) is true once that much processor time
// has passed since the start, and restarts it.
struct Timer {
  int32_t mT;
  Timer();
  bool Every(double sec);
};

bool IsWhitespace(char c);
// Copies src lowered into dst, terminated; dst needs strlen(src) + 1 bytes.
void ToLower(char* cDest, const char* cSrc);
// Local date, time and offset from UTC, e.g. "20170315 14:05 +0100".
const char* CurrentTime();
// "[Mar15 14:05]" from the compiler's date and time texts.
void CompileTimestamp(const char* Mmm_dd_yyyy, const char* hh_mm_ss, KitString* pStr);
const char* AppendTimestamp(const char* Mmm_dd_yyyy, const char* hh_mm_ss, const char* cStr);
