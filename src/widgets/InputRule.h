#pragma once
// Gives a text field an input rule (see TestLit.h): the key filter drops a typed character
// outside the rule's set before the field sees it; the change filter removes such characters
// after any other change (pasting, dropping, setting the text).

#include "editor/TestLit.h"

class QKeyEvent;
class QLineEdit;
class QWidget;

namespace zanor {

// Key filter only. A field with a key filter but no change filter still refuses, on any change,
// characters that have no Windows-1251 code, since such text could not be stored.
void AttachKeyFilter(QLineEdit* field, InputRule rule);
// Change filter only.
void AttachChangeFilter(QLineEdit* field, InputRule rule);
// Both halves with the same set: the usual case.
void AttachInputRule(QLineEdit* field, InputRule rule);

// Whether a key press may reach a field with this set. Keys that type no character (arrows,
// Delete, Enter, Escape, Tab) and shortcuts (Ctrl+C, Ctrl+V: their result meets the change
// filter) always pass; backspace is in every set.
bool KeyPassesSet(const QKeyEvent& event, const TCharSet& set);

// Removes from the field's text every character outside the set; when something was removed,
// writes the text back with the caret after the last character. An untouched text keeps its
// caret, so typing in the middle of a field is not disturbed.
void FilterEditChars(QLineEdit* field, const TCharSet& set);

} // namespace zanor
