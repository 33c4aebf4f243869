#include "app/qt/ConversionBuilder.h"

#include "app/ConversionTemplate.h"
#include "app/qt/TemplateBuilder.h"
#include "qt/QtFonts.h"
#include "qt/QtWindow.h"

namespace vorn {

void ConversionBuilder::Build(QtWindow& window, QtControls& controls) {
    window.setWindowTitle(QString::fromUtf8(conversion_template::Caption));
    window.setFont(QtFonts::Template(QString::fromUtf8(conversion_template::Font),
                                     conversion_template::FontSize));
    // Replaces the whole flag set: CustomizeWindowHint drops the default title bar hints, and only
    // the title is asked for again.
    window.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    TemplateBuilder b(window, controls);
    b.Add(conversion_template::Controls);
    b.JoinLabels();
    window.resize(conversion_template::Width, conversion_template::Height);
}

}  // namespace vorn
