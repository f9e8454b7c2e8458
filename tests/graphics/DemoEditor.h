#pragma once
// A representative editor, laid out for any size: a filled background, a
// full-size additive gradient, 30 antialiased round-rectangle outlines, 60
// short texts, a trace of 800 line segments and a level bar bound to the
// Gain parameter. Used by the snapshot test and the redraw benchmark.

class IGraphics;
class IPluginBase;

void BuildDemoEditor(IPluginBase* plug, IGraphics* g);
