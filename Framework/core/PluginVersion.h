#pragma once
// Version words 0xMMMMmmbb: major in the upper 16 bits, minor and patch a
// byte each; the decimal form is major * 10000 + minor * 100 + patch.

int GetVersionParts(int version, int* pMajor, int* pMinor, int* pPatch);
int GetDecimalVersion(int version);
// Writes "v%d.%d.%d" (room for 32 characters).
void GetVersionStr(int version, char* str);
// The word for a decimal form (what a host's vendor version gives).
int VersionWordFromDecimal(int decimal);
