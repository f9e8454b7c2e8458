#pragma once
// A growable 8-bit text that is always terminated.
#include <string>

class KitString {
 public:
  KitString() = default;
  explicit KitString(const char* text) { Set(text); }

  void Set(const char* text) { mText.assign(text ? text : ""); }
  void Append(const char* text) { if (text) mText.append(text); }
  void Append(char c) { mText.push_back(c); }
  const char* Get() const { return mText.c_str(); }
  int GetLength() const { return static_cast<int>(mText.size()); }
  bool IsEmpty() const { return mText.empty(); }
  // Cuts the text to at most n characters; a longer n changes nothing.
  void SetLength(int n);
  // Deletes count characters from pos on, clipped to the text.
  void DeleteSub(int pos, int count);
  void Clear() { mText.clear(); }

 private:
  std::string mText;
};
