/*
 * Puts the tool's questions to the operator in modal boxes and file dialogs, and turns each result
 * into a BoxAnswer or an optional path. Both kinds take their parent from owner() at the moment of
 * the call and return only once the operator has answered. post() is the opposite: it returns at
 * once and its message runs later from the event loop.
 */
#include "platform/qt/QtDialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

namespace vorn {

QtDialogs::QtDialogs(QObject* parent) : QObject(parent) {}

// A modal dialog already open comes first, so a box raised from it stacks above it and not on the
// window it blocks. Otherwise the result is m_owner, null once that window is destroyed.
QWidget* QtDialogs::owner() const {
    if (QWidget* active = QApplication::activeModalWidget()) return active;
    return m_owner.data();
}

BoxAnswer QtDialogs::messageBox(const std::string& text, BoxButtons buttons) {
    QMessageBox box(owner());
    box.setWindowTitle(Title);
    box.setText(QString::fromStdString(text));
    // Keeps text with angle brackets from being taken for rich text.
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

QString QtDialogs::NameFilters(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    QStringList entries;
    // "Table (*.dat) | *.dat;*.bin|" splits into three parts: the first two give "Table (*.dat
    // *.bin)", and the empty one after the last bar has no partner, so the loop ends.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        const QString patterns = parts[i + 1].trimmed().replace(QLatin1Char(';'), QLatin1Char(' '));
        if (description.isEmpty() && patterns.isEmpty()) continue;
        // The pattern in the description need not be the one that filters; show the real one.
        description.remove(trailingPatterns);
        entries << QStringLiteral("%1 (%2)").arg(description, patterns);
    }
    return entries.join(QStringLiteral(";;"));
}

std::optional<std::string> QtDialogs::openFileName(const std::string& filter) {
    const QString name =
        QFileDialog::getOpenFileName(owner(), Title, QString(), NameFilters(filter));
    if (name.isEmpty()) return std::nullopt;
    return name.toStdString();
}

std::optional<std::string> QtDialogs::saveFileName(const std::string& filter) {
    // The file dialog asks before it replaces an existing file.
    const QString name =
        QFileDialog::getSaveFileName(owner(), Title, QString(), NameFilters(filter));
    if (name.isEmpty()) return std::nullopt;
    return name.toStdString();
}

void QtDialogs::openWithDesktop(const std::string& path) {
    QDesktopServices::openUrl(
        QUrl::fromLocalFile(QFileInfo(QString::fromStdString(path)).absoluteFilePath()));
}

// Queued even when called from this object's own thread, so the message does not run inside this
// call. It is dropped if this object is destroyed first.
void QtDialogs::post(std::function<void()> message) {
    QMetaObject::invokeMethod(
        this, [message = std::move(message)] { message(); }, Qt::QueuedConnection);
}

}  // namespace vorn
