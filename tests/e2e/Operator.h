#pragma once

#include <QMessageBox>
#include <QString>

#include "ModalAnswerer.h"

class QWidget;

// The operator's hands on the real widgets: what a click, typing or the arrow keys in a combo box
// can reach, and nothing they cannot. The modal windows are answered by test::ModalAnswerer.
namespace vorn::test {

// A click as the operator makes it: the control must be shown, enabled and inside the window's
// visible area (a control beyond the window's current width cannot be reached).
void Click(QWidget* control);
// Replaces an edit's text by typing, as the operator does.
void Type(QWidget* edit, const QString& text);
// Picks a combo box item with the arrow keys, as the operator does; each step is a selection
// the operator made.
void Choose(QWidget* combo, const QString& item);

// The operator's answers at a modal window, as actions for the answerer (each is done with its
// window at once). A button of a message box:
ModalAnswerer::Action AnswerBox(QMessageBox::StandardButton button);
// The file picked in an open or save dialog, as its Open or Save button takes it; an empty path
// cancels the dialog.
ModalAnswerer::Action PickFile(const QString& path);

}  // namespace vorn::test
