/*
 * Checks that the Korean texts in the sources have English ones, and that a change of language
 * reaches message boxes, a newly built window, the menu and the file that remembers the choice.
 * QtLanguage keeps one current language for the whole process, so the fixture sets it back to
 * Given after each test. The first test collects its texts from the source tree, so a Korean
 * literal added without a translation makes it fail.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "RecordingLogic.h"
#include "app/MainWindowIds.h"
#include "app/SpecialIds.h"
#include "app/qt/LanguageMenu.h"
#include "app/qt/MainWindowBuilder.h"
#include "app/qt/SpecialSettingBuilder.h"
#include "files/LanguageChoice.h"
#include "qt/QtControls.h"
#include "qt/QtDialogs.h"
#include "qt/QtLanguage.h"
#include "qt/QtWindow.h"
#include "qt/QtWindowHost.h"

#ifndef VORN_SOURCE_DIR
#error "VORN_SOURCE_DIR names the sources whose texts are checked"
#endif

namespace vorn {
namespace {

// Composed syllables, U+AC00 to U+D7A3, are what counts here; a text made of single jamo letters
// gives false.
bool HasHangul(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() >= 0xAC00 && c.unicode() <= 0xD7A3) return true;
    return false;
}

// Every string literal of the sources that holds Hangul, as the program holds it (\n, \" and
// \\ undone).
std::set<std::string> KoreanLiterals() {
    // A backslash is matched together with the character after it, so \" does not end a literal,
    // and a match cannot run over a line's end. Quoted text inside comments is matched too.
    static const QRegularExpression literal(QStringLiteral(R"re("((?:[^"\\\n]|\\.)*)")re"));
    std::set<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(VORN_SOURCE_DIR)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".cpp") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream whole;
        whole << in.rdbuf();
        const QString source = QString::fromStdString(whole.str());
        for (auto m = literal.globalMatch(source); m.hasNext();) {
            const QString raw = m.next().captured(1);
            if (!HasHangul(raw)) continue;
            QString text = raw;
            text.replace(QStringLiteral("\\n"), QStringLiteral("\n"))
                .replace(QStringLiteral("\\\""), QStringLiteral("\""))
                .replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
            // The set keeps a text used in several places once, so the size checked by the test
            // counts different texts.
            found.insert(text.toStdString());
        }
    }
    return found;
}

class LanguageTest : public testing::Test {
  protected:
    // Whatever a test chose, the next one starts on the given texts.
    void TearDown() override { QtLanguage::Use(Language::Given); }
};

TEST_F(LanguageTest, EveryKoreanTextOfTheToolHasItsEnglish) {
    const std::set<std::string> texts = KoreanLiterals();
    // The questions, the wizard, the About box and the menu: a scan that finds fewer is broken.
    ASSERT_GE(texts.size(), 18u);
    ASSERT_TRUE(QtLanguage::Use(Language::English));
    const std::string ownName = QtLanguage::NativeName(Language::Given).toStdString();
    for (const std::string& given : texts) {
        // The Korean name of the language itself is meant to stay Korean, so it is left out of the
        // check.
        if (given == ownName) continue;
        const QString shown = QtLanguage::Text(given);
        // A text without a translation comes back unchanged, so Hangul left in the result shows
        // the gap.
        EXPECT_FALSE(HasHangul(shown)) << given << " has no English: " << shown.toStdString();
    }
    ASSERT_TRUE(QtLanguage::Use(Language::Given));
    for (const std::string& given : texts) EXPECT_EQ(QtLanguage::Text(given).toStdString(), given);
}

// The box is modal: read it from the event loop once it is up, then close it.
QString TextOfNextBox(QtDialogs& dialogs, const std::string& given) {
    QString shown;
    // The timer has to be started before messageBox, which returns only once the box is closed;
    // the box's own event loop fires it. Capturing shown by reference is sound because this
    // function is still waiting then.
    QTimer::singleShot(50, [&shown] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        shown = box->text();
        box->button(QMessageBox::Cancel)->click();
    });
    dialogs.messageBox(given, BoxButtons::OkCancel);
    return shown;
}

TEST_F(LanguageTest, BoxesAndTheWizardShowTheChosenLanguage) {
    QtDialogs dialogs;
    ASSERT_TRUE(QtLanguage::Use(Language::English));
    EXPECT_EQ(TextOfNextBox(dialogs, "진행하시겠습니까?"), QStringLiteral("Proceed?"));
    // A text with no English is shown as given.
    EXPECT_EQ(TextOfNextBox(dialogs, "Download Complete!!"), QStringLiteral("Download Complete!!"));
    {
        // The wizard is built after the switch to English, and the block ends its life before the
        // language changes back.
        test::RecordingLogic logic;
        QtWindowHost wizard{logic, &SpecialSettingBuilder::Build, nullptr};
        EXPECT_EQ(static_cast<QLabel*>(wizard.controls().widget(special_ids::LabelUse))->text(),
                  QStringLiteral("Product use :"));
        EXPECT_EQ(wizard.controls().line(special_ids::ComboUse, 1), "1. Trigger output");
    }
    ASSERT_TRUE(QtLanguage::Use(Language::Given));
    EXPECT_EQ(TextOfNextBox(dialogs, "진행하시겠습니까?"), QStringLiteral("진행하시겠습니까?"));
}

std::string Contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream whole;
    whole << in.rdbuf();
    return whole.str();
}

TEST_F(LanguageTest, TheMenuChoiceTakesEffectAtOnceAndIsRemembered) {
    QTemporaryDir folder;
    // Neither the vorn-manager folder nor the file exists yet, so remembering a choice has to
    // create both.
    const std::filesystem::path file =
        std::filesystem::path(folder.path().toStdString()) / "vorn-manager" / "language.cfg";
    test::RecordingLogic logic;
    QtWindowHost host{logic, &MainWindowBuilder::Build, nullptr};
    LanguageMenu::Add(host.window(), file);
    const auto& menu = host.window().menuCommands();
    ASSERT_EQ(menu.size(), 4u);  // About, a separator, the two languages
    // These pointers are used again after both changes of language, so the menu has to give its
    // entries new texts and not replace them.
    QAction* about = menu[0];
    QAction* given = menu[2];
    QAction* english = menu[3];
    EXPECT_TRUE(menu[1]->isSeparator());
    EXPECT_EQ(given->text(), QStringLiteral("한국어"));
    EXPECT_EQ(english->text(), QStringLiteral("English"));
    EXPECT_TRUE(given->isChecked());
    EXPECT_FALSE(std::filesystem::exists(file));

    english->trigger();
    // Qt posts LanguageChange to the windows, and no event loop runs in this test, so the events
    // are delivered by hand before the texts are read. The null receiver means all objects.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    EXPECT_EQ(QtLanguage::Current(), Language::English);
    EXPECT_EQ(about->text(), QStringLiteral("&About VORN..."));
    EXPECT_TRUE(english->isChecked());
    EXPECT_FALSE(given->isChecked());
    EXPECT_EQ(Contents(file), "LANGUAGE=en\n");
    EXPECT_EQ(LanguageChoice::ReadRemembered(file), Language::English);

    given->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    EXPECT_EQ(QtLanguage::Current(), Language::Given);
    EXPECT_EQ(about->text(), QStringLiteral("VORN 정보(&A)..."));
    EXPECT_EQ(Contents(file), "LANGUAGE=ko\n");
    // The About entry still opens the About box.
    about->trigger();
    EXPECT_EQ(logic.commands.back(), main_ids::CmdAbout);
}

}  // namespace
}  // namespace vorn
