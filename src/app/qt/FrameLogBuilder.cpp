/*
 * Builds the window from its control table and then tunes the list for a long, growing log: a
 * fixed-pitch font, equal row heights and selection of several lines. The list exists only after
 * the table has been added.
 */
#include "app/qt/FrameLogBuilder.h"

#include <QFont>
#include <QListWidget>

#include "app/FrameLogTemplate.h"
#include "app/qt/TemplateBuilder.h"
#include "platform/qt/QtControls.h"
#include "platform/qt/QtFonts.h"
#include "platform/qt/QtWindow.h"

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
    // The cast is unchecked, so the template must keep this id on a list box.
    auto* list = static_cast<QListWidget*>(controls.widget(frame_log_ids::ListFrames));
    list->setFont(fixed);
    // Lines of equal height, laid out without measuring each: appending stays cheap.
    list->setUniformItemSizes(true);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Shift and Ctrl extend the selection, so a run of frames or scattered ones can be marked
    // together.
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    window.resize(frame_log_template::Width, frame_log_template::Height);
}

}  // namespace vorn
