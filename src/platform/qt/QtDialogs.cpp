#include "platform/qt/QtDialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPixmapCache>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

namespace vorn {

QtDialogs::QtDialogs(QObject* parent) : QObject(parent) {}

namespace {

// A box or a file dialog makes its icons anew, and their pixmaps go into Qt's pixmap cache under
// keys of their own that no one asks for again. The cache drops such pixmaps when it is full but
// keeps every key (15 KB a minute over a long session of boxes), so it is emptied once the
// window has closed; Qt's widgets draw again what they still need, and the tool's own pictures
// are not kept there.
struct ForgetIconsOnClose {
    ForgetIconsOnClose() = default;
    ForgetIconsOnClose(const ForgetIconsOnClose&) = delete;
    ForgetIconsOnClose& operator=(const ForgetIconsOnClose&) = delete;
    ~ForgetIconsOnClose() { QPixmapCache::clear(); }
};

}  // namespace

QWidget* QtDialogs::owner() const {
    if (QWidget* active = QApplication::activeModalWidget()) return active;
    return m_owner.data();
}

BoxAnswer QtDialogs::messageBox(const std::string& text, BoxButtons buttons) {
    const ForgetIconsOnClose forget;
    QMessageBox box(owner());
    box.setWindowTitle(Title);
    box.setText(QString::fromStdString(text));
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
    const ForgetIconsOnClose forget;
    const QString name =
        QFileDialog::getOpenFileName(owner(), Title, QString(), NameFilters(filter));
    if (name.isEmpty()) return std::nullopt;
    return name.toStdString();
}

std::optional<std::string> QtDialogs::saveFileName(const std::string& filter) {
    const ForgetIconsOnClose forget;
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

void QtDialogs::post(std::function<void()> message) {
    QMetaObject::invokeMethod(
        this, [message = std::move(message)] { message(); }, Qt::QueuedConnection);
}

}  // namespace vorn
