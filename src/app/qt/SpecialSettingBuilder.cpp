/*
 * Fills a window from the special setting template: caption, font and help button first, then the
 * control rows, and the labels are joined once those rows exist, before the window gets its
 * starting size.
 */
#include "app/qt/SpecialSettingBuilder.h"

#include "app/SpecialTemplate.h"
#include "app/qt/TemplateBuilder.h"
#include "qt/QtFonts.h"
#include "qt/QtWindow.h"

namespace vorn {

void SpecialSettingBuilder::Build(QtWindow& window, QtControls& controls) {
    window.setWindowTitle(QString::fromUtf8(special_template::Caption));
    window.setFont(
        QtFonts::Template(QString::fromUtf8(special_template::Font), special_template::FontSize));
    window.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    TemplateBuilder b(window, controls);
    b.Add(special_template::Controls);
    b.JoinLabels();
    window.resize(special_template::Width, special_template::UseRowHeight);
}

}  // namespace vorn
