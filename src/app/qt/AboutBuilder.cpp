#include "app/qt/AboutBuilder.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>

#include "app/qt/SkinLook.h"
#include "qt/QtControls.h"
#include "qt/QtFonts.h"
#include "qt/QtLanguage.h"
#include "qt/QtWindow.h"
#include "seams/IWindowLogic.h"

namespace vorn {
namespace {

// The icon as the About box shows it, from the same artwork as the window icon.
class Icon : public QLabel {
  public:
    explicit Icon(QWidget* parent) : QLabel(parent) {
        // The pixmap is asked for at the screen's pixel ratio: at ratio 2 the 40 x 40 icon may use
        // 80 x 80 pixels and stays sharp.
        setPixmap(QIcon(SkinLook::IconPath()).pixmap(QSize(40, 40), devicePixelRatioF()));
        setAccessibleName(QStringLiteral("VORN"));
    }
};

}  // namespace

void AboutBuilder::Build(QtWindow& window, QtControls& controls) {
    window.setWindowTitle(QtLanguage::Text("VORN 정보"));
    window.setFont(QtFonts::Template(QStringLiteral("Arial"), 9));
    window.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    (new Icon(&window))->setGeometry(18, 18, 40, 40);
    auto* text = new QLabel(QtLanguage::Text("VORN 버전 1.0"), &window);
    text->setGeometry(72, 22, 180, 32);
    auto* ok = new QPushButton(QtLanguage::Text("확인"), &window);
    ok->setGeometry(196, 72, 80, 28);
    ok->setDefault(true);
    controls.add(kIdOk, ok);
    window.setFixedSize(292, 114);
}

}  // namespace vorn
