#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>

class QPixmap;
class QWidget;

namespace vorn {

class AppAssembly;
namespace test {
class ModalAnswerer;
}

// Walks the tool, connected to vorn-sim, through its screens and saves each one as a PNG:
// compact, COM, CN1..CN4, full, the left column at 200 %, the monitor and Parameter Setup for one
// picture set; the message boxes, the About box, the conversion window, the table preview, the
// special setting wizard, the compare window, the frame log and the English choice once.
class ScreenTour {
  public:
    ScreenTour(QString outputFolder, QString simPath);

    // unitType decides the picture set: bit 2 set is set 1. `everything` adds every entry kind
    // of Parameter Setup, the message boxes and the About box. False with Error() set.
    bool Run(int unitType, bool everything);

    const QStringList& Written() const { return m_written; }
    const QString& Error() const { return m_error; }

  private:
    void Screens(AppAssembly& tool, const QString& set);
    void Dialogs(AppAssembly& tool, test::ModalAnswerer& answerer, const QString& set, bool every);
    void Boxes(AppAssembly& tool, test::ModalAnswerer& answerer);
    // A laser-calibration file written into `folder` converted in the conversion window, and the
    // table preview of what it made; then one whose build leaves the range.
    void Tables(AppAssembly& tool, test::ModalAnswerer& answerer, const QString& folder);
    // The special setting wizard at both its sizes, and the compare window before the download
    // of a file written into `folder`, stopped there.
    void Configuration(AppAssembly& tool, test::ModalAnswerer& answerer, const QString& folder);
    // The frame log window opened from the COM panel once the session has run a while, with a
    // register read and a count clear among the polls; then with the polls left out.
    void Frames(AppAssembly& tool);
    // The language entries of the main window's menu, English chosen there: the confirmation
    // and the special setting wizard's first page in English; the given texts chosen again.
    void English(AppAssembly& tool, test::ModalAnswerer& answerer);

    // Saves the window, or a part of it, as it is on screen, at device pixel ratio 1, or 2 as
    // on a 200 % screen.
    void Save(QWidget* window, const QString& name, qreal ratio = 1.0, QRect part = QRect());
    // Saves the window with a popup open over it, such as its menu, where it is on screen.
    void SaveWithPopup(QWidget* window, QWidget* popup, const QString& name);
    // Writes the picture into the output folder as NAME.png.
    void Write(const QPixmap& picture, const QString& name);
    // The next modal window is saved under `name`, then answered safely.
    void SaveNextModal(test::ModalAnswerer& answerer, const QString& name);
    bool Fail(const QString& error);

    QString m_folder;
    QString m_simPath;
    QStringList m_written;
    QString m_error;
};

}  // namespace vorn
