/*
 * Answers the modal windows the tool opens while a soak runs, so that an unattended run does not
 * stop at a question. The handler set by Listen renews itself, counts the window and passes it to
 * Answer, which sorts it into message box, file dialog or tool window. Boxes are recognised by
 * their text, file dialogs by their filters and tool windows by a control they contain; what is
 * not recognised goes to ModalAnswerer::AnswerSafely or, for a file dialog, is cancelled. The
 * counts kept on the way are what the bench prints at the end.
 */
#include "SoakBenchAnswers.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <filesystem>

#include "app/CompareIds.h"
#include "app/ParamDlgIds.h"
#include "comp/CompTexts.h"
#include "files/ConfigurationTexts.h"
#include "qt/QtControls.h"

namespace vorn::bench {

namespace {

using test::Modal;
using test::ModalAnswerer;

// The table questions, as the tool asks them.
const QString kOpenMemoryFile = QString::fromUtf8("Memory file을 열겠습니까?");
// Compared whole with the box's text, like the one above. If the tool's wording changes, the box
// falls through to AnswerSafely and is no longer answered No.
const QString kOpenByteList = QString::fromUtf8("*.mtb 파일을 열겠습니까?");

// A string_view need not end in a null character, so the length is passed along.
QString FromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// button() returns null when the box does not have that button. The fallback then keeps the box
// from staying open and blocking the run.
void Press(QMessageBox& box, QMessageBox::StandardButton which) {
    if (QAbstractButton* button = box.button(which)) {
        button->click();
    } else {
        ModalAnswerer::AnswerSafely(Modal{&box, &box, nullptr});
    }
}

// qobject_cast gives null for a missing control as well as for one that is not a button, and
// nothing is clicked then.
void ClickControl(QtControls& controls, int id) {
    if (auto* button = qobject_cast<QAbstractButton*>(controls.widget(id))) button->click();
}

}  // namespace

SoakBenchAnswers::SoakBenchAnswers(QtWindowSystem& windows, Files files)
    : m_answerer(windows, {.lookEvery = std::chrono::milliseconds(10), .recordBoxes = false}),
      m_files(std::move(files)) {
    Listen();
}

// Looks up with find, so asking about a text that was not shown gives 0 and adds no entry to the
// counts.
std::uint64_t SoakBenchAnswers::BoxCount(const std::string& text) const {
    const auto it = m_boxes.find(text);
    return it == m_boxes.end() ? 0 : it->second;
}

void SoakBenchAnswers::Listen() {
    m_answerer.Expect(ModalAnswerer::Kind::Any, [this](const Modal& modal) {
        // Again before answering: the answer may open the next window.
        Listen();
        ++m_windows;
        return Answer(modal);
    });
}

bool SoakBenchAnswers::Answer(const Modal& modal) {
    if (modal.box) {
        AnswerBox(modal);
    } else if (qobject_cast<QFileDialog*>(modal.window)) {
        AnswerFileDialog(modal);
    } else if (modal.dialog) {
        AnswerToolWindow(modal);
    } else {
        ModalAnswerer::AnswerSafely(modal);
    }
    return true;
}

// The text is copied and counted before any button is pressed, because the press can close the box
// or lead to the next one.
void SoakBenchAnswers::AnswerBox(const Modal& modal) {
    QMessageBox& box = *modal.box;
    const QString text = box.text();
    ++m_boxes[text.toStdString()];
    if (text == FromView(comp_text::Proceed)) {
        Press(box, QMessageBox::Ok);
    } else if (text == kOpenMemoryFile || text == FromView(config_text::ApplyQuestion)) {
        Press(box, QMessageBox::Yes);
    } else if (text == kOpenByteList) {
        Press(box, QMessageBox::No);
    } else {
        ModalAnswerer::AnswerSafely(modal);
    }
}

void SoakBenchAnswers::AnswerFileDialog(const Modal& modal) {
    auto& dialog = *qobject_cast<QFileDialog*>(modal.window);
    // The filters tell which file is wanted. A *.comp dialog that opens instead of saving matches
    // none of the branches, so its path stays empty and it is cancelled below.
    const QString filters = dialog.nameFilters().join(QLatin1Char(' '));
    const bool saving = dialog.acceptMode() == QFileDialog::AcceptSave;
    std::string path;
    if (filters.contains(QStringLiteral("*.mem"))) {
        path = m_files.tableMemory;
    } else if (filters.contains(QStringLiteral("*.dat"))) {
        path = m_files.configuration;
    } else if (filters.contains(QStringLiteral("*.comp")) && saving) {
        path = m_files.tableReport;
    }
    std::error_code ignored;
    // With the old file gone, the dialog has no reason to ask about overwriting. The error_code
    // overload keeps a failed removal from throwing.
    if (saving && !path.empty()) std::filesystem::remove(path, ignored);
    // Nothing to open yet (or a point file, which the run never opens): cancelled.
    if (path.empty() || (!saving && !std::filesystem::exists(path, ignored))) {
        dialog.reject();
        return;
    }
    // Typed into the name field, as the operator does: selectFile leaves the field as it is
    // while it has the focus, and the dialog would then take the folder for the file.
    const QFileInfo file(QString::fromStdString(path));
    // Set before the name, as the field gets only the file name and the dialog resolves it against
    // this folder.
    dialog.setDirectory(file.absolutePath());
    // This is the object name of the field in Qt's own dialog; where it is not found, selectFile
    // has to do.
    if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
        name->setText(file.fileName());
    } else {
        dialog.selectFile(file.absoluteFilePath());
    }
    // What the dialog's Open or Save button does.
    QMetaObject::invokeMethod(&dialog, "accept");
}

void SoakBenchAnswers::AnswerToolWindow(const Modal& modal) {
    QtControls& window = *modal.dialog;
    // widget() is null for a control the window lacks, which tells the two tool windows apart. The
    // fields are filled before the button is clicked, since the click is what submits them.
    if (window.widget(param_ids::EditLeft) != nullptr) {
        window.setText(param_ids::EditLeft, std::to_string(m_ratio.numerator));
        window.setText(param_ids::EditRight, std::to_string(m_ratio.denominator));
        window.setText(param_ids::EditDivisionOffset, std::to_string(m_ratio.divisionOffset));
        window.setSelected(param_ids::ComboUpdateMode, m_ratio.updateAtOrigin ? 1 : 0);
        ClickControl(window, param_ids::BtnSetParameter);
    } else if (window.widget(compare_ids::ListChanges) != nullptr) {
        ClickControl(window, compare_ids::BtnOk);
    } else {
        ModalAnswerer::AnswerSafely(modal);
    }
}

}  // namespace vorn::bench
