/*
 * Shows the tool's modal boxes and file dialogs, opens files with the desktop and defers callbacks
 * to the event loop. Boxes and file dialogs alike take their parent from owner() and their words
 * through QtLanguage, hold the caller in exec() until the user is done, and turn Qt's result into
 * a plain answer or an empty optional.
 */
#include "qt/QtDialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

#include "qt/QtFileDialog.h"
#include "qt/QtLanguage.h"

namespace vorn {

QtDialogs::QtDialogs(QObject* parent) : QObject(parent) {}

QWidget* QtDialogs::owner() const {
    // An open modal widget comes first, so a box raised from within a dialog belongs to that
    // dialog and not to the window behind it. Without one, the result is null once the owner is
    // destroyed.
    if (QWidget* active = QApplication::activeModalWidget()) return active;
    return m_owner.data();
}

BoxAnswer QtDialogs::messageBox(const std::string& text, BoxButtons buttons) {
    QMessageBox box(owner());
    box.setWindowTitle(Title);
    box.setText(QtLanguage::Text(text));
    // Keeps a "<" in the message from being read as markup.
    box.setTextFormat(Qt::PlainText);
    switch (buttons) {
        case BoxButtons::Ok:
            box.setIcon(QMessageBox::Information);
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case BoxButtons::OkCancel:
            box.setIcon(QMessageBox::Question);
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            box.setDefaultButton(QMessageBox::Ok);
            break;
        case BoxButtons::YesNo:
            box.setIcon(QMessageBox::Question);
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(QMessageBox::Yes);
            break;
    }
    const int answer = box.exec();
    switch (buttons) {
        case BoxButtons::Ok:
            return BoxAnswer::Ok;
        case BoxButtons::OkCancel:
            return answer == QMessageBox::Ok ? BoxAnswer::Ok : BoxAnswer::Cancel;
        case BoxButtons::YesNo:
            // Closing the box without choosing is the safe answer.
            return answer == QMessageBox::Yes ? BoxAnswer::Yes : BoxAnswer::No;
    }
    return BoxAnswer::Cancel;
}

namespace {

std::optional<std::string> FileName(QWidget* owner, const std::string& filter,
                                    const std::string& title, QFileDialog::AcceptMode mode) {
    QtFileDialog dialog(owner, QtLanguage::Text(title), QtLanguage::Text(filter).toStdString(),
                        mode);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().first().toStdString();
}

}  // namespace

std::optional<std::string> QtDialogs::openFileName(const std::string& filter,
                                                   const std::string& title) {
    return FileName(owner(), filter, title, QFileDialog::AcceptOpen);
}

std::optional<std::string> QtDialogs::saveFileName(const std::string& filter,
                                                   const std::string& title) {
    return FileName(owner(), filter, title, QFileDialog::AcceptSave);
}

void QtDialogs::openWithDesktop(const std::string& path) {
    // A relative path is resolved against the working directory first, since a file URL needs an
    // absolute one.
    QDesktopServices::openUrl(
        QUrl::fromLocalFile(QFileInfo(QString::fromStdString(path)).absoluteFilePath()));
}

void QtDialogs::post(std::function<void()> message) {
    // Queued even when called from the same thread, so the message never runs inside post(). With
    // `this` as context, it is dropped if this object is destroyed first.
    QMetaObject::invokeMethod(
        this, [message = std::move(message)] { message(); }, Qt::QueuedConnection);
}

}  // namespace vorn
