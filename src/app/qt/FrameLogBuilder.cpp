#include "app/qt/FrameLogBuilder.h"

#include <QFont>
#include <QListWidget>
#include <QPushButton>

#include "app/FrameLogTemplate.h"
#include "app/qt/TemplateBuilder.h"
#include "qt/QtControls.h"
#include "qt/QtFonts.h"
#include "qt/QtWindow.h"

namespace vorn {

void FrameLogBuilder::Build(QtWindow& window, QtControls& controls) {
    window.setWindowTitle(QString::fromUtf8(frame_log_template::Caption));
    window.setFont(QtFonts::Template(QString::fromUtf8(frame_log_template::Font),
                                     frame_log_template::FontSize));
    window.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    TemplateBuilder b(window, controls);
    b.Add(frame_log_template::Controls);

    QFont fixed = QtFonts::Template(QStringLiteral("Courier New"), frame_log_template::FontSize);
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setFixedPitch(true);
    auto* list = static_cast<QListWidget*>(controls.widget(frame_log_ids::ListFrames));
    list->setFont(fixed);
    // Lines of equal height, laid out without measuring each: appending stays cheap.
    list->setUniformItemSizes(true);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A line at a time, so a list scrolled back keeps its lines in view as the oldest go.
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // Enter does nothing here, so no button waits for it.
    for (const int id :
         {frame_log_ids::BtnPause, frame_log_ids::BtnSave, frame_log_ids::BtnClose}) {
        static_cast<QPushButton*>(controls.widget(id))->setAutoDefault(false);
    }
    window.resize(frame_log_template::Width, frame_log_template::Height);
}

}  // namespace vorn
