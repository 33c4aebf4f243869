#include "app/qt/SkinLook.h"

#include <QApplication>
#include <QIcon>
#include <QPixmapCache>
#include <QStyleFactory>

#include "app/qt/AboutBuilder.h"
#include "app/qt/CompareBuilder.h"
#include "app/qt/ConversionBuilder.h"
#include "app/qt/FrameLogBuilder.h"
#include "app/qt/MonitorBuilder.h"
#include "app/qt/ParamDlgBuilder.h"
#include "app/qt/SpecialSettingBuilder.h"
#include "qt/QtFonts.h"
#include "qt/QtWindowSystem.h"

namespace vorn {

void SkinLook::Install() {
    // One style on every desktop, so the pixel layouts look the same everywhere.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
        QApplication::setStyle(fusion);
    }
    QtFonts::Install();
    QApplication::setFont(QtFonts::Template(QStringLiteral("Arial"), 9));
    QApplication::setWindowIcon(QIcon(IconPath()));
    // Qt's pixmap cache is off; the tool's pictures keep a cache of their own. Message boxes and
    // file dialogs make their icons anew each time, under new keys, and the cache keeps the key
    // of every pixmap it has dropped for room, also after clear(): 15 KB a minute over a long
    // session of boxes. A pixmap refused for its size leaves no key, and Qt's widgets draw
    // their few icons again.
    QPixmapCache::setCacheLimit(PixmapCacheKb);
}

void SkinLook::RegisterWindows(QtWindowSystem& windows) {
    windows.setBuilder(WindowTemplate::ParameterSetup, &ParamDlgBuilder::Build);
    windows.setBuilder(WindowTemplate::Monitor, &MonitorBuilder::Build);
    windows.setBuilder(WindowTemplate::About, &AboutBuilder::Build);
    windows.setBuilder(WindowTemplate::SpecialSetting, &SpecialSettingBuilder::Build);
    windows.setBuilder(WindowTemplate::Compare, &CompareBuilder::Build);
    windows.setBuilder(WindowTemplate::FrameLog, &FrameLogBuilder::Build);
    windows.setBuilder(WindowTemplate::Conversion, &ConversionBuilder::Build);
}

}  // namespace vorn
