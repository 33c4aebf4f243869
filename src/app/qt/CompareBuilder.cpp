#include "app/qt/CompareBuilder.h"

#include <QFont>
#include <QListWidget>

#include "app/CompareTemplate.h"
#include "app/qt/TemplateBuilder.h"
#include "qt/QtControls.h"
#include "qt/QtFonts.h"
#include "qt/QtWindow.h"

namespace vorn {

void CompareBuilder::Build(QtWindow& window, QtControls& controls) {
    window.setWindowTitle(QString::fromUtf8(compare_template::Caption));
    window.setFont(
        QtFonts::Template(QString::fromUtf8(compare_template::Font), compare_template::FontSize));
    window.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    TemplateBuilder b(window, controls);
    b.Add(compare_template::Controls);
    b.JoinLabels();

    QFont fixed = QtFonts::Template(QStringLiteral("Courier New"), compare_template::FontSize);
    fixed.setStyleHint(QFont::TypeWriter);
    // The style hint and this request steer Qt to another fixed-pitch font where Courier New is
    // not installed.
    fixed.setFixedPitch(true);
    controls.widget(compare_ids::LabelColumns)->setFont(fixed);
    auto* list = static_cast<QListWidget*>(controls.widget(compare_ids::ListChanges));
    list->setFont(fixed);
    // The lines are read, not chosen.
    list->setSelectionMode(QAbstractItemView::NoSelection);
    // Without focus, the Tab key passes over the list.
    list->setFocusPolicy(Qt::NoFocus);
    window.resize(compare_template::Width, compare_template::Height);
}

}  // namespace vorn
