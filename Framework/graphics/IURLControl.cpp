/*
 * Checks and copies the addresses once at construction, so a press only has to test whether a
 * field is empty. The press looks up the editor through the plug-in each time and does nothing
 * when there is none.
 */
#include "IURLControl.h"

#include <cstring>

#include "IGraphics.h"
#include "IPluginBase.h"
#include "WebAddress.h"

namespace {

// Text that does not fit with its terminator leaves the field untouched; a 256-byte field takes at
// most 255 characters.
template <size_t N>
void CopyWhole(char (&field)[N], const char* text) {
  if (text && std::strlen(text) < N) std::memcpy(field, text, std::strlen(text) + 1);
}

template <size_t N>
void CopyCut(char (&field)[N], const char* text) {
  if (!text) return;
  std::strncpy(field, text, N - 1);
  field[N - 1] = '\0';
}

}  // namespace

IURLControl::IURLControl(IPluginBase* plug, IRECT rect, const char* url, const char* backupUrl,
                         const char* messageTitle)
    : IControl(plug, rect, -1, IChannelBlend(IChannelBlend::kBlendDefault, 1.0f)) {
  // The copies below may write nothing, so the fields must already hold empty strings.
  std::memset(mUrl, 0, sizeof(mUrl));
  std::memset(mBackupUrl, 0, sizeof(mBackupUrl));
  std::memset(mMessageTitle, 0, sizeof(mMessageTitle));
  // A cut address would open another page; it is refused whole instead.
  if (IsOpenableWebAddress(url)) CopyWhole(mUrl, url);
  if (IsOpenableWebAddress(backupUrl)) CopyWhole(mBackupUrl, backupUrl);
  CopyCut(mMessageTitle, messageTitle);
}

void IURLControl::OnMouseDown(int x, int y, IMouseMod* mod) {
  (void)x, (void)y, (void)mod;
  IGraphics* graphics = mPlug ? dynamic_cast<IGraphics*>(mPlug->GetGUI()) : nullptr;
  if (!graphics) return;
  // No confirmation and no error text: the platform shows no message box.
  bool opened = false;
  if (mUrl[0]) opened = graphics->OpenURL(mUrl, mMessageTitle, nullptr, nullptr);
  // The backup is tried when the first address is empty as well as when it failed to open.
  if (!opened && mBackupUrl[0]) graphics->OpenURL(mBackupUrl, mMessageTitle, nullptr, nullptr);
}
