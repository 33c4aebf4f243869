#include "qt/QtFonts.h"

#include <QStringList>

namespace vorn {

void QtFonts::Install() {
    const QStringList fallbacks{QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                QStringLiteral("NanumGothic"), QStringLiteral("DejaVu Sans")};
    QFont::insertSubstitutions(QStringLiteral("Arial"), fallbacks);
    QFont::insertSubstitutions(QStringLiteral("Arial Black"), fallbacks);
}

QFont QtFonts::Template(const QString& family, int points) {
    const bool black = family == QStringLiteral("Arial Black");
    QFont font(black ? QStringLiteral("Arial") : family);
    // Adding 36, half of 72, rounds to the nearest pixel: 8 points give 804 / 72 = 11, where plain
    // division would give 10.
    font.setPixelSize((points * 96 + 36) / 72);
    if (black) font.setWeight(QFont::Black);
    return font;
}

}  // namespace vorn
