#include "qt/QtLanguage.h"

#include <QCoreApplication>
#include <QTranslator>
#include <memory>
#include <string>

namespace vorn {

namespace {

std::unique_ptr<QTranslator>& English() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

Language g_current = Language::Given;

}  // namespace

bool QtLanguage::Use(Language language) {
    std::unique_ptr<QTranslator>& english = English();
    if (language == Language::English) {
        if (!english) {
            auto loaded = std::make_unique<QTranslator>();
            if (!loaded->load(QStringLiteral(":/i18n/vorn_en.qm"))) return false;
            english = std::move(loaded);
        }
        QCoreApplication::installTranslator(english.get());
    } else if (english) {
        QCoreApplication::removeTranslator(english.get());
    }
    g_current = language;
    return true;
}

Language QtLanguage::Current() {
    return g_current;
}

QString QtLanguage::Text(std::string_view given) {
    const std::string text(given);
    return QCoreApplication::translate(Context, text.c_str());
}

QString QtLanguage::NativeName(Language language) {
    return language == Language::English ? QStringLiteral("English") : QStringLiteral("한국어");
}

}  // namespace vorn
