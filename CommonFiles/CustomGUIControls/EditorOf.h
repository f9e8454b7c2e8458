#pragma once
// The drawing surface a control's plug-in shows it on, or null when the
// plug-in has no editor (the core holds the editor by its base class only).

#include "IGraphics.h"
#include "IPluginBase.h"

inline IGraphics* EditorOf(IPluginBase* plug) {
  return plug ? dynamic_cast<IGraphics*>(plug->GetGUI()) : nullptr;
}
