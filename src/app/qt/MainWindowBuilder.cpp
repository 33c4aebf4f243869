#include "app/qt/MainWindowBuilder.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QIcon>

#include "app/Appearance.h"
#include "app/MainWindowIds.h"
#include "app/MainWindowTemplate.h"
#include "app/qt/SkinLook.h"
#include "app/qt/TemplateBuilder.h"
#include "qt/QtControls.h"
#include "qt/QtFonts.h"
#include "qt/QtWindow.h"

namespace vorn {

void MainWindowBuilder::Build(QtWindow& window, QtControls& controls) {
    window.setWindowTitle(QStringLiteral("VORN"));
    window.setWindowIcon(QIcon(SkinLook::IconPath()));
    window.setFont(QtFonts::Template(QStringLiteral("Arial"), 9));
    TemplateBuilder b(window, controls);
    // The picture-set loader gives the left column the same places again.
    b.Add(main_template::LeftColumn);
    b.Add(main_template::Panels);
    b.JoinLabels();

    controls.widget(main_ids::PicCn2Blank)->hide();
    auto* ports = static_cast<QComboBox*>(controls.widget(main_ids::ComboPort));
    // The items name the devices they open; the list is wider than the closed box.
    ports->view()->setMinimumWidth(220);
    ports->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);

    window.addMenuCommand("VORN 정보(&A)...",
                          [&controls] { controls.command(main_ids::CmdAbout); });
    window.resize(Appearance::CompactWidth, Appearance::Height);
}

}  // namespace vorn
