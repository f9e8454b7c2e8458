#pragma once
// An invisible button that opens a web address through the platform layer,
// trying a second address when the first cannot be opened.

#include "IControl.h"

class IURLControl : public IControl {
 public:
  // Only web addresses are kept (IsOpenableWebAddress); an address that
  // is not one, or that does not fit its field, is left empty and never
  // opened. A longer message title is cut.
  IURLControl(IPluginBase* plug, IRECT rect, const char* url, const char* backupUrl = nullptr,
              const char* messageTitle = nullptr);

  void OnMouseDown(int x, int y, IMouseMod* mod) override;
  bool Draw(IGraphics*) override { return true; }

  const char* GetURL() const { return mUrl; }
  const char* GetBackupURL() const { return mBackupUrl; }
  const char* GetMessageTitle() const { return mMessageTitle; }

 protected:
  char mUrl[256];
  char mBackupUrl[256];
  char mMessageTitle[1024];
};
