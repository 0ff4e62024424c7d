#pragma once
// One look for the tool bars of the report window, the lookup dialogs and the preview: a white
// bar, captions in navy bold (grey when disabled) under a 16-pixel glyph, so a clerk meets the
// same commands the same way in every window.

class QToolButton;
class QWidget;

namespace r14::forms {

// Gives `bar` and every tool button in it the shared look. A glyph above its caption is drawn
// smaller on a button too low for both at full size (the report window's 26-pixel strip).
void applyToolBarLook(QWidget* bar);

} // namespace r14::forms
