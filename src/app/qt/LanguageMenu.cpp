/*
 * Adds a checkable menu entry per language, in a group that keeps a single one checked. A choice
 * first loads the language and only then writes it to the remembered file, if a path was given. A
 * failed write is logged and the new language stays in use.
 */
#include "app/qt/LanguageMenu.h"

#include <QAction>
#include <QActionGroup>
#include <QDebug>

#include "files/LanguageChoice.h"
#include "qt/QtLanguage.h"
#include "qt/QtWindow.h"

namespace vorn {

void LanguageMenu::Add(QtWindow& window, std::optional<std::filesystem::path> rememberIn) {
    window.addMenuSeparator();
    auto* group = new QActionGroup(&window);
    for (const Language language : {Language::Given, Language::English}) {
        const QByteArray name = QtLanguage::NativeName(language).toUtf8();
        QAction* entry = window.addMenuCommand(name.toStdString(), [language, rememberIn, group] {
            if (!QtLanguage::Use(language)) {
                // The catalogue would not load: the entry of the language still in use stays
                // checked.
                const int kept = QtLanguage::Current() == Language::English ? 1 : 0;
                // The index follows the loop's order above, Given at 0 and English at 1, so the
                // two must change together.
                group->actions().at(kept)->setChecked(true);
                return;
            }
            if (rememberIn && !LanguageChoice::WriteRemembered(*rememberIn, language))
                qWarning("Cannot remember the language in %s", rememberIn->c_str());
        });
        entry->setCheckable(true);
        entry->setChecked(QtLanguage::Current() == language);
        group->addAction(entry);
    }
}

}  // namespace vorn
