#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Patience.h"
#include "qt/QtDialogs.h"
#include "wire/SavedFileName.h"

// The tool's file dialogs on the real widgets, offscreen: the filter texts as the tool gives
// them, and the question before a file is replaced about the file the tool will write.
namespace vorn {
namespace {

// Stands in for the operator: every few milliseconds it hands the active modal window to the
// next step, which returns false to be looked at again. A window no step is left for is noted
// and closed, as is everything once the test's patience runs out, so a fault fails the test
// instead of hanging it.
class Operator {
  public:
    using Step = std::function<bool(QWidget* modal)>;

    explicit Operator(std::vector<Step> steps) : m_steps(steps.begin(), steps.end()) {
        QObject::connect(&m_look, &QTimer::timeout, [this] { Look(); });
        m_look.start(10);
        m_since.start();
    }

    bool Done() const { return m_steps.empty(); }
    const std::vector<std::string>& Surprises() const { return m_surprises; }

  private:
    void Look() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) return;
        if (m_steps.empty() || m_since.hasExpired(test::kPatience.count() * 1000)) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            m_surprises.push_back(box ? box->text().toStdString() : "a file dialog");
            if (box) {
                box->button(QMessageBox::No)->click();
            } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                dialog->reject();
            }
            return;
        }
        if (m_steps.front()(modal)) m_steps.pop_front();
    }

    std::deque<Step> m_steps;
    QTimer m_look;
    QElapsedTimer m_since;
    std::vector<std::string> m_surprises;
};

// The operator types the name into the dialog's name field, in the folder, and presses Save.
Operator::Step Type(const QString& folder, const QString& name) {
    return [folder, name](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (dialog == nullptr) return false;
        dialog->setDirectory(folder);
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (field == nullptr) {
            ADD_FAILURE() << "no file name field";
            dialog->reject();
            return true;
        }
        field->setText(name);
        // Queued, as the button does it: the question it may ask is then a window of its own.
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        return true;
    };
}

Operator::Step Answer(std::string& text, QMessageBox::StandardButton button) {
    return [&text, button](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (box == nullptr) return false;
        text = box->text().toStdString();
        box->button(button)->click();
        return true;
    };
}

// The dialog is still open: the operator cancels it.
Operator::Step Cancel() {
    return [](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (dialog == nullptr) return false;
        dialog->reject();
        return true;
    };
}

void Put(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("old");
}

constexpr const char* kSaveFilter = "CompTable (*.dat) | *.dat|";

TEST(QtFileDialogTest, SavingAsksAboutTheFileTheToolWillWrite) {
    struct Case {
        const char* typed;
        std::vector<const char*> existing;
        bool asked;           // whether replacing is asked about (and answered Yes)
        const char* written;  // in the folder, by the naming rule
    };
    const Case cases[] = {
        // "unit" is written as "unit.dat": replacing it is asked about.
        {"unit", {"unit.dat"}, true, "unit.dat"},
        {"unit.dat", {"unit.dat"}, true, "unit.dat"},
        {"unit", {}, false, "unit.dat"},
        // "a.DAT" is written as "a.DAT.dat": a file "a.DAT" is no reason to ask.
        {"a.DAT", {"a.DAT"}, false, "a.DAT.dat"},
        {"a.DAT", {"a.DAT.dat"}, true, "a.DAT.dat"},
        {".dat", {".dat"}, false, ".dat.dat"},
        {".dat", {".dat.dat"}, true, ".dat.dat"},
    };
    for (const Case& c : cases) {
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        for (const char* name : c.existing) Put(folder.filePath(QString::fromUtf8(name)));
        std::string question;
        std::vector<Operator::Step> steps{Type(folder.path(), QString::fromUtf8(c.typed))};
        if (c.asked) steps.push_back(Answer(question, QMessageBox::Yes));
        Operator at(steps);

        QtDialogs dialogs;
        const std::optional<std::string> chosen =
            dialogs.saveFileName(kSaveFilter, "Save configuration");
        EXPECT_TRUE(at.Done()) << c.typed;
        EXPECT_TRUE(at.Surprises().empty()) << c.typed << ": " << at.Surprises().front();
        if (c.asked) {
            EXPECT_EQ(question,
                      std::string(c.written) + " already exists.\nDo you want to replace it?")
                << c.typed;
        }
        ASSERT_TRUE(chosen.has_value()) << c.typed;
        EXPECT_EQ(SavedFileName(*chosen, ".dat"), folder.filePath(c.written).toStdString())
            << c.typed;
    }
}

TEST(QtFileDialogTest, NoToTheQuestionKeepsTheDialogOpenForAnotherName) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    Put(folder.filePath(QStringLiteral("unit.dat")));
    std::string question;
    Operator at(
        {Type(folder.path(), QStringLiteral("unit")), Answer(question, QMessageBox::No), Cancel()});

    QtDialogs dialogs;
    EXPECT_EQ(dialogs.saveFileName(kSaveFilter, "Save configuration"), std::nullopt);
    EXPECT_TRUE(at.Done());
    EXPECT_EQ(question, "unit.dat already exists.\nDo you want to replace it?");
    QFile kept(folder.filePath(QStringLiteral("unit.dat")));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old"));
}

TEST(QtFileDialogTest, FilterTextsAreShownWordForWordAndTheirPatternsFilter) {
    QStringList shown;
    QStringList firstPatterns;
    QStringList secondPatterns;
    QString title;
    Operator at({[&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (dialog == nullptr) return false;
        auto* choices = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        auto* files = dialog->findChild<QFileSystemModel*>();
        if (choices == nullptr || files == nullptr) {
            ADD_FAILURE() << "no filter list or no file list";
            dialog->reject();
            return true;
        }
        for (int i = 0; i < choices->count(); ++i) shown << choices->itemText(i);
        title = dialog->windowTitle();
        firstPatterns = files->nameFilters();
        // The operator picks the second choice.
        choices->setCurrentIndex(1);
        emit choices->activated(1);
        secondPatterns = files->nameFilters();
        dialog->reject();
        return true;
    }});

    QtDialogs dialogs;
    EXPECT_EQ(dialogs.openFileName("Configration (*.comp) | *.comp| CSV (쉼표로 분리) | *.csv|",
                                   "Open point file"),
              std::nullopt);
    EXPECT_TRUE(at.Done());
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Configration (*.comp)"),
                                  QStringLiteral("CSV (쉼표로 분리)")}));
    EXPECT_EQ(firstPatterns, QStringList{QStringLiteral("*.comp")});
    EXPECT_EQ(secondPatterns, QStringList{QStringLiteral("*.csv")});
    EXPECT_EQ(title, QStringLiteral("Open point file")) << "the dialog is titled by its task";
}

}  // namespace
}  // namespace vorn
