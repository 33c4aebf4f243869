/*
 * Drives real widgets through QTest input events and builds the callbacks that answer modal
 * windows. The input helpers check their preconditions with ASSERT, which returns only from the
 * helper itself, so a caller that must stop on failure wraps the call in ASSERT_NO_FATAL_FAILURE.
 * The answers run later, when the answerer hands them a window, so they capture their arguments by
 * value.
 */
#include "Operator.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

namespace vorn::test {

void Click(QWidget* control) {
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(control->isVisible()) << "hidden: " << control->objectName().toStdString();
    ASSERT_TRUE(control->isEnabled());
    QWidget* window = control->window();
    const QRect where(control->mapTo(window, QPoint(0, 0)), control->size());
    // QTest would deliver the click even to a clipped control, so reachability has to be checked
    // here.
    ASSERT_TRUE(window->rect().contains(where))
        << "outside the window's visible area: control at " << where.x() << "," << where.y()
        << " size " << where.width() << "x" << where.height() << ", window " << window->width()
        << "x" << window->height();
    QTest::mouseClick(control, Qt::LeftButton);
}

void Type(QWidget* edit, const QString& text) {
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(edit->isVisible());
    edit->setFocus();
    // Selects the old text so that the first typed character replaces it; with an empty text
    // nothing is typed and the old text stays.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
}

void Choose(QWidget* widget, const QString& item) {
    auto* combo = qobject_cast<QComboBox*>(widget);
    ASSERT_NE(combo, nullptr);
    ASSERT_TRUE(combo->isVisible()) << item.toStdString();
    ASSERT_TRUE(combo->isEnabled()) << item.toStdString();
    const int target = combo->findText(item);
    ASSERT_GE(target, 0) << "no item " << item.toStdString();
    combo->setFocus();
    // The bound of count() + 1 steps ends the loop if the keys do not move the selection. From
    // index 4 to 1 it takes three Up presses.
    for (int step = 0; step <= combo->count() && combo->currentIndex() != target; ++step) {
        QTest::keyClick(combo, combo->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
    }
    ASSERT_EQ(combo->currentText().toStdString(), item.toStdString());
}

ModalAnswerer::Action AnswerBox(QMessageBox::StandardButton button) {
    return [button](const Modal& modal) {
        // EXPECT, because ASSERT cannot return from a lambda that yields a bool.
        EXPECT_NE(modal.box, nullptr) << "a box was expected";
        QAbstractButton* pressed = modal.box ? modal.box->button(button) : nullptr;
        EXPECT_NE(pressed, nullptr) << (modal.box ? modal.box->text().toStdString() : "");
        if (pressed) {
            pressed->click();
        } else {
            // A wrong window is still closed, so the test fails without hanging in it.
            ModalAnswerer::AnswerSafely(modal);
        }
        return true;
    };
}

ModalAnswerer::Action PickFile(const QString& path) {
    return [path](const Modal& modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal.window);
        EXPECT_NE(dialog, nullptr) << "a file dialog was expected";
        if (dialog == nullptr) {
            ModalAnswerer::AnswerSafely(modal);
        } else if (path.isEmpty()) {
            dialog->reject();
        } else {
            // Typed into the file name field, as the operator does: the field has the focus, so
            // selectFile would not change it.
            const QFileInfo file(path);
            // The folder is set separately, since only the bare file name goes into the field.
            dialog->setDirectory(file.absolutePath());
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            EXPECT_NE(name, nullptr) << "no file name field";
            if (name) name->setText(file.fileName());
            // What the dialog's Open or Save button does.
            QMetaObject::invokeMethod(dialog, "accept");
        }
        return true;
    };
}

}  // namespace vorn::test
