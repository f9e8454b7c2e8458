// Which font file a requested face becomes on Linux. The editor asks for the
// faces of the two deliverables (Futura, Monaco, Ebrima, Verdana); none of
// them ships here, and whatever fontconfig would substitute differs from one
// machine to the next. So each of them is mapped to a face of a Debian font
// package that the setup installs, and every other face to one of the DejaVu
// fonts. fontconfig picks the file for the family and style, with a
// configuration of our own that knows only those packages' folders: the
// machine's font configuration (its aliases, substitutions and other fonts)
// plays no part. When it answers with nothing or another family, the DejaVu
// file of the face's kind is used.
#include <fontconfig/fontconfig.h>

#include <cctype>
#include <mutex>
#include <string>

#include "RasterFontFaces.h"

namespace {

enum class Family { kSans, kMono, kSerif };

// The faces the editor names and what draws them here. Each was chosen by
// drawing the editor's own texts at its own sizes (name beside value, the
// two hover labels inside a slider, the tuning label, value and slider) with
// every candidate face packaged by Debian, keeping those whose texts all stay
// apart at every size and taking among them the one nearest the original
// face's look. Text is sized by its cell (ascent + descent), so a face's
// line metrics decide its size as much as its letter widths do.
struct Substitute {
  const char* face;    // as the editor names it, compared ignoring case
  const char* family;  // the fontconfig family that draws it
  int weight;          // fontconfig weight of its normal (not bold) style
  Family kind;         // DejaVu family used when the substitute is missing
};
const Substitute kSubstitutes[] = {
    // Futura (Medium): League Spartan, a geometric face in Futura's manner
    // (circular bowls, pointed apexes, short-armed t), in its Medium weight.
    // Its tall line metrics draw it a little smaller than Futura, and it is
    // the only geometric candidate whose texts all fit: Beteckna GS, the
    // nearest copy of Futura's letters, runs "Tuning A=" into its value at
    // the three larger sizes and "Rate" into "10.00 x Tempo" at the largest;
    // URW Gothic is wider still.
    {"Futura", "League Spartan", FC_WEIGHT_MEDIUM, Family::kSans},
    // Ebrima: Roboto Condensed, whose open, humanist-leaning forms come
    // nearest Ebrima's among the faces that fit. Ebrima's texts are 2 larger,
    // and the faces of Ebrima's normal width (Open Sans, Noto Sans and Noto
    // Sans Display, Roboto, Carlito, Clear Sans, Cabin) all run "Tuning A="
    // into its value and "Rate" into "10.00 x Tempo" at the larger sizes;
    // Nimbus Sans Narrow fits too but is a condensed grotesque, and Liberation
    // Sans Narrow does not fit.
    {"Ebrima", "Roboto Condensed", FC_WEIGHT_REGULAR, Family::kSans},
    // Monaco and Verdana only name the default text style (the tuning
    // slider's empty hover labels); DejaVu Sans Mono and DejaVu Sans keep
    // their look: a monospaced face, and a wide sans with a tall x-height.
    {"Monaco", "DejaVu Sans Mono", FC_WEIGHT_REGULAR, Family::kMono},
    {"Verdana", "DejaVu Sans", FC_WEIGHT_REGULAR, Family::kSans},
};

// The folders of the packages above (fonts-dejavu-core, fonts-dejavu-extra,
// fonts-league-spartan, fonts-roboto-unhinted).
const char* const kFontFolders[] = {
    "/usr/share/fonts/truetype/dejavu",
    "/usr/share/fonts/opentype/league-spartan",
    "/usr/share/fonts/truetype/roboto/unhinted",
};
constexpr const char* kDejaVuFolder = "/usr/share/fonts/truetype/dejavu";

std::string Lowered(const std::string& text) {
  std::string lower;
  for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

bool ContainsIgnoringCase(const std::string& text, const char* word) {
  return Lowered(text).find(word) != std::string::npos;
}

const Substitute* SubstituteFor(const std::string& face) {
  for (const Substitute& s : kSubstitutes)
    if (Lowered(face) == Lowered(s.face)) return &s;
  return nullptr;
}

// The DejaVu family of a face not in the table, by its kind.
Family KindOf(const std::string& f) {
  // Monospaced faces
  for (const char* w : {"monaco", "mono", "courier", "consolas", "menlo"})
    if (ContainsIgnoringCase(f, w)) return Family::kMono;
  // Faces with serifs (but "sans serif" is not one)
  if (!ContainsIgnoringCase(f, "sans"))
    for (const char* w : {"times", "georgia", "serif", "garamond"})
      if (ContainsIgnoringCase(f, w)) return Family::kSerif;
  return Family::kSans;
}

const char* DejaVuFamily(Family f) {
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

// A configuration that knows only the folders above, made once and kept for
// the process's life; a folder that is missing is left out. (fontconfig may
// note on stderr that it has nowhere to write a cache for it; the folders
// are small and scanned once.)
FcConfig* OurConfig() {
  static FcConfig* config = [] {
    FcConfig* c = FcConfigCreate();
    if (!c) return c;
    for (const char* folder : kFontFolders) FcConfigAppFontAddDir(c, reinterpret_cast<const FcChar8*>(folder));
    return c;
  }();
  return config;
}

// The file of the family in the given weight and slant, or "" when the
// configuration has no such family and style.
std::string AskFontconfig(const char* family, int weight, bool italic) {
  std::lock_guard<std::mutex> hold(gFontconfigLock);
  std::string result;
  FcConfig* config = OurConfig();
  if (!config) return result;
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return result;
  const bool bold = weight >= FC_WEIGHT_BOLD;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(pattern, FC_WEIGHT, weight);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_OBLIQUE : FC_SLANT_ROMAN);
  FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult res = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &res);
  if (match) {
    FcChar8* matchedFamily = nullptr;
    FcChar8* file = nullptr;
    int matchedWeight = 0, slant = 0;
    if (FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch &&
        FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetInteger(match, FC_WEIGHT, 0, &matchedWeight) == FcResultMatch &&
        FcPatternGetInteger(match, FC_SLANT, 0, &slant) == FcResultMatch &&
        std::string(reinterpret_cast<const char*>(matchedFamily)) == family &&
        (matchedWeight >= FC_WEIGHT_BOLD) == bold && (slant != FC_SLANT_ROMAN) == italic) {
      result = reinterpret_cast<const char*>(file);
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return result;
}

}  // namespace

std::string RasterFontFileFor(const char* face, bool bold, bool italic) {
  const std::string f = face ? face : "";
  const Substitute* s = SubstituteFor(f);
  const Family kind = s ? s->kind : KindOf(f);
  std::string path;
  if (s) path = AskFontconfig(s->family, bold ? FC_WEIGHT_BOLD : s->weight, italic);
  if (path.empty()) path = AskFontconfig(DejaVuFamily(kind), bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR, italic);
  if (path.empty()) path = DebianPath(kind, bold, italic);
  return path;
}
