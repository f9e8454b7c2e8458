/*
 * Supplies silent tracing stubs, a processor-time timer and small text and time helpers.
 * CurrentTime and AppendTimestamp return pointers to static storage, so a later call to the same
 * function overwrites the earlier result.
 */
#include "Log.h"

#include <cctype>
#include <cstdio>
#include <ctime>

#include "KitText.h"

void Trace(const char*, int, const char*, ...) {}
// The name lookups give an empty string rather than null, so a result can still go to a %s.
const char* VSTOpcodeStr(int) { return ""; }
const char* AUSelectStr(int) { return ""; }
const char* AUPropertyStr(int) { return ""; }
const char* AUScopeStr(int) { return ""; }

Timer::Timer() : mT(static_cast<int32_t>(std::clock())) {}

bool Timer::Every(double sec) {
  const double d = static_cast<double>(static_cast<int32_t>(std::clock()) - mT);
  if (d > sec * static_cast<double>(CLOCKS_PER_SEC)) {
    // Restarts from now, so any overshoot is dropped, not credited to the next interval.
    mT = static_cast<int32_t>(std::clock());
    return true;
  }
  return false;
}

bool IsWhitespace(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

void ToLower(char* cDest, const char* cSrc) {
  size_t i = 0;
  for (; cSrc[i] != '\0'; ++i)
    cDest[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(cSrc[i])));
  cDest[i] = '\0';
}

const char* CurrentTime() {
  static char sTime[64];
  const time_t t = std::time(nullptr);
  // Copied at once, since localtime and gmtime may share one static record.
  struct tm local = *std::localtime(&t);
  struct tm utc = *std::gmtime(&t);
  char buf[32];
  std::strftime(buf, sizeof(buf), "%Y%m%d %H:%M ", &local);
  int offset = (local.tm_min - utc.tm_min) + 60 * (local.tm_hour - utc.tm_hour);
  const int dayDiff = local.tm_yday - utc.tm_yday;
  // A day difference beyond one means the two dates straddle New Year. Local Dec 31 20:00 against
  // UTC Jan 1 01:00 gives 1140 minutes, less 1440 is -300, printed as -0500.
  if (dayDiff > 1)
    offset -= 1440;
  else if (dayDiff < -1)
    offset += 1440;
  else
    offset += 1440 * dayDiff;
  const int a = offset < 0 ? -offset : offset;
  std::snprintf(sTime, sizeof(sTime), "%s%c%02d%02d", buf, offset >= 0 ? '+' : '-', a / 60, a % 60);
  return sTime;
}

void CompileTimestamp(const char* Mmm_dd_yyyy, const char* hh_mm_ss, KitString* pStr) {
  pStr->Set("[");
  pStr->Append(Mmm_dd_yyyy);
  // "[Mar 15 2017" is cut to "[Mar 15", and dropping index 4 gives "[Mar15". Cutting to 12 later
  // removes the seconds.
  pStr->SetLength(7);
  if (pStr->GetLength() >= 5) pStr->DeleteSub(4, 1);
  pStr->Append(" ");
  pStr->Append(hh_mm_ss);
  pStr->SetLength(12);
  pStr->Append("]");
}

const char* AppendTimestamp(const char* Mmm_dd_yyyy, const char* hh_mm_ss, const char* cStr) {
  static KitString sStr;
  KitString ts;
  CompileTimestamp(Mmm_dd_yyyy, hh_mm_ss, &ts);
  sStr.Set(cStr);
  sStr.Append(" ");
  sStr.Append(ts.Get());
  return sStr.Get();
}
