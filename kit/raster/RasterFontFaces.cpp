// Which font file a requested face becomes on Linux. The editor asks for the
// faces of the two deliverables (Futura, Monaco, Ebrima, Verdana); none of
// them ships here, and whatever fontconfig would substitute differs from one
// machine to the next. So every face is mapped to one of the DejaVu fonts the
// setup installs. fontconfig picks among the DejaVu files for the family and
// style, with a configuration of our own: the machine's font configuration
// (its aliases, substitutions and other fonts) plays no part. When it
// answers with nothing or another family the Debian path is used.
#include <fontconfig/fontconfig.h>

#include <cctype>
#include <mutex>
#include <string>

#include "RasterFontFaces.h"

namespace {

constexpr const char* kDejaVuFolder = "/usr/share/fonts/truetype/dejavu";

enum class Family { kSans, kMono, kSerif };

bool ContainsIgnoringCase(const std::string& text, const char* word) {
  std::string lower;
  for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower.find(word) != std::string::npos;
}

Family FamilyFor(const char* face) {
  const std::string f = face ? face : "";
  // Monospaced faces
  for (const char* w : {"monaco", "mono", "courier", "consolas", "menlo"})
    if (ContainsIgnoringCase(f, w)) return Family::kMono;
  // Faces with serifs (but "sans serif" is not one)
  if (!ContainsIgnoringCase(f, "sans"))
    for (const char* w : {"times", "georgia", "serif", "garamond"})
      if (ContainsIgnoringCase(f, w)) return Family::kSerif;
  // Futura, Ebrima, Verdana and every other face
  return Family::kSans;
}

const char* FamilyName(Family f) {
  switch (f) {
    case Family::kMono: return "DejaVu Sans Mono";
    case Family::kSerif: return "DejaVu Serif";
    default: return "DejaVu Sans";
  }
}

std::string DebianPath(Family f, bool bold, bool italic) {
  std::string base = f == Family::kMono ? "DejaVuSansMono" : f == Family::kSerif ? "DejaVuSerif" : "DejaVuSans";
  const char* slanted = f == Family::kSerif ? "Italic" : "Oblique";
  if (bold && italic) base += std::string("-Bold") + slanted;
  else if (bold) base += "-Bold";
  else if (italic) base += std::string("-") + slanted;
  return std::string(kDejaVuFolder) + "/" + base + ".ttf";
}

std::mutex gFontconfigLock;  // one configuration, used by one thread at a time

// A configuration that knows only the DejaVu folder, made once and kept for
// the process's life. (fontconfig may note on stderr that it has nowhere to
// write a cache for it; the folder is small and scanned once.)
FcConfig* DejaVuConfig() {
  static FcConfig* config = [] {
    FcConfig* c = FcConfigCreate();
    if (c && !FcConfigAppFontAddDir(c, reinterpret_cast<const FcChar8*>(kDejaVuFolder))) {
      FcConfigDestroy(c);
      c = nullptr;
    }
    return c;
  }();
  return config;
}

std::string AskFontconfig(const char* family, bool bold, bool italic) {
  std::lock_guard<std::mutex> hold(gFontconfigLock);
  std::string result;
  FcConfig* config = DejaVuConfig();
  if (!config) return result;
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return result;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_OBLIQUE : FC_SLANT_ROMAN);
  FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult res = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &res);
  if (match) {
    FcChar8* matchedFamily = nullptr;
    FcChar8* file = nullptr;
    int weight = 0, slant = 0;
    if (FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch &&
        FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch &&
        FcPatternGetInteger(match, FC_SLANT, 0, &slant) == FcResultMatch &&
        std::string(reinterpret_cast<const char*>(matchedFamily)) == family &&
        (weight >= FC_WEIGHT_BOLD) == bold && (slant != FC_SLANT_ROMAN) == italic) {
      result = reinterpret_cast<const char*>(file);
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return result;
}

}  // namespace

std::string RasterFontFileFor(const char* face, bool bold, bool italic) {
  const Family f = FamilyFor(face);
  std::string path = AskFontconfig(FamilyName(f), bold, italic);
  if (path.empty()) path = DebianPath(f, bold, italic);
  return path;
}
