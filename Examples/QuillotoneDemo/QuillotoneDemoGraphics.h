#pragma once
// The platform's editor object for the instrument. Each build links exactly
// one source file that defines this: the choice of editor class lives there
// and nowhere else.

class IGraphics;
class IPluginBase;

// An editor of w x h pixels redrawing at fps frames per second (0: the
// editor framework's default), not yet holding any control.
IGraphics* MakeInstrumentGraphics(IPluginBase* plug, int w, int h, int fps);

// macOS builds only: the Cocoa editor of the plug-in bundle, its bundle
// identifier set so the editor finds the bundle's images.
IGraphics* MakeGraphics(IPluginBase* plug, int w, int h, int fps);
