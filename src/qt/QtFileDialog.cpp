#include "qt/QtFileDialog.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>

#include "seams/FileFilter.h"
#include "seams/SaveChoice.h"

namespace vorn {

QtFileDialog::QtFileDialog(QWidget* owner, const QString& title, const std::string& filter,
                           AcceptMode mode)
    : QFileDialog(owner, title), m_extension(SaveExtension(filter)) {
    // Only Qt's own dialog can hide the patterns behind each text; the question before
    // replacing a file is asked here, about the name the tool will write.
    setOptions(DontUseNativeDialog | HideNameFilterDetails | DontConfirmOverwrite);
    setAcceptMode(mode);
    setFileMode(mode == AcceptSave ? AnyFile : ExistingFile);
    QStringList names;
    for (const std::string& name : NameFilters(filter)) names << QString::fromStdString(name);
    setNameFilters(names);
    if (mode == AcceptSave) setDefaultSuffix(QString::fromStdString(m_extension));
}

void QtFileDialog::accept() {
    const QStringList files = selectedFiles();
    if (acceptMode() != AcceptSave || files.isEmpty() || QFileInfo(files.first()).isDir()) {
        // Opening, or a folder typed: the dialog enters it.
        QFileDialog::accept();
        return;
    }
    const SaveChoice choice = ChooseSave(
        files.first().toStdString(), m_extension,
        [](const std::string& name) { return QFileInfo::exists(QString::fromStdString(name)); });
    // On No the dialog stays open for another name.
    if (choice.replaces && !replaceAllowed(choice.name)) return;
    QFileDialog::accept();
}

bool QtFileDialog::replaceAllowed(const std::string& name) {
    QMessageBox box(QMessageBox::Warning, windowTitle(),
                    QString::fromStdString(ReplaceQuestion(name)),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setTextFormat(Qt::PlainText);
    // Replacing cannot be undone: Enter keeps the file.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

}  // namespace vorn
