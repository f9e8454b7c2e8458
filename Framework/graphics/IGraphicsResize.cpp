// Rebuilding the editor at a new size, and the one rule that keeps a
// rebuild from deleting a control whose code is still running: a rebuild
// asked for inside an event or a draw pass waits until that event returns.
#include "IGraphics.h"
#include "IPluginBase.h"

// Scopes nest on the stack, so each remembers the one before it; a thread
// only ever defers its own requests, and another thread's events never hold
// this one's back.
thread_local IGraphics::EventScope* IGraphics::EventScope::tInnermost = nullptr;

IGraphics::EventScope::EventScope(IGraphics* editor) : mEditor(editor), mOuter(tInnermost) {
  tInnermost = this;
}

IGraphics::EventScope::~EventScope() {
  tInnermost = mOuter;
  // Only the outermost scope of the editor ever holds a request, so the
  // rebuild runs now, after every control's handler has returned.
  if (mResizePending) mEditor->Resize(mPendingW, mPendingH);
}

IGraphics::EventScope* IGraphics::EventScope::OutermostOf(const IGraphics* editor) {
  EventScope* outermost = nullptr;
  for (EventScope* s = tInnermost; s; s = s->mOuter)
    if (s->mEditor == editor) outermost = s;
  return outermost;
}

void IGraphics::EventScope::DeferResize(int w, int h) {
  // Several requests during one event: the last one is the size wanted.
  mResizePending = true;
  mPendingW = w;
  mPendingH = h;
}

void IGraphics::Resize(int w, int h) {
  if (EventScope* scope = EventScope::OutermostOf(this)) {
    scope->DeferResize(w, h);
    return;
  }
  ApplyResize(w, h);
}

void IGraphics::ApplyResize(int w, int h) {
  // The host may set a parameter from its own thread at any moment; holding
  // the instance lock from the deletion of the controls to the end of the
  // rebuild keeps it from reaching a deleted control.
  KitMutexLock lock(mPlug->GetMutex());
  mWidth = w;
  mHeight = h;
  ReleaseMouseCapture();
  // An open text entry belongs to a control about to go: it closes unapplied.
  ForceEndUserEdit();
  // The remembered control under the mouse is gone too; the next movement
  // starts afresh instead of telling a control of the new set it was left.
  mMouseOver = -1;
  DeleteControls();
  DeleteBitmaps();
  PrepDraw();
  mPlug->ResizeGraphics(w, h);
}
