#include "ScreenTour.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QTimer>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "ModalAnswerer.h"
#include "SimProcess.h"
#include "app/AppOptions.h"
#include "app/MainWindowIds.h"
#include "app/qt/AppAssembly.h"
#include "config/ParamDlgIds.h"
#include "platform/IDialogs.h"
#include "platform/qt/QtControls.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtWindow.h"
#include "platform/qt/QtWindowHost.h"
#include "platform/qt/QtWindowSystem.h"

namespace vorn {
namespace {

using namespace main_ids;

// Runs the event loop, so timers tick, the line is served and windows repaint.
void Pump(int ms) {
    const QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

bool WaitFor(const std::function<bool()>& done, int ms) {
    const QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// A button press as a click delivers it; a press that opens a modal window returns once the
// answerer has closed it.
void Press(QtControls& controls, int id) {
    if (auto* button = qobject_cast<QAbstractButton*>(controls.widget(id))) button->click();
}

// The next item of a combo box, chosen from the keyboard as the operator would.
void ChooseNext(QtControls& controls, int id) {
    if (QWidget* combo = controls.widget(id)) {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(combo, &down);
    }
}

}  // namespace

ScreenTour::ScreenTour(QString outputFolder, QString simPath)
    : m_folder(std::move(outputFolder)), m_simPath(std::move(simPath)) {}

bool ScreenTour::Fail(const QString& error) {
    m_error = error;
    return false;
}

bool ScreenTour::Run(int unitType, bool everything) {
    const QString set = QStringLiteral("set%1").arg((unitType & 4) != 0 ? 1 : 0);
    // The remembered port lives in the simulator's temporary folder, so a run leaves nothing.
    test::SimProcess unit({"--unit-type", std::to_string(unitType)}, m_simPath.toStdString());
    if (!unit.Start()) return Fail(QString::fromStdString(unit.Error()));

    AppOptions options;
    options.deviceFormat = unit.DeviceFormat();
    options.rememberedPortFile = unit.Folder() + "/init.cfg";
    AppAssembly tool(options);
    ModalAnswerer answerer(tool.Windows());
    if (everything) SaveNextModal(answerer, QStringLiteral("box_load_complete"));
    if (!tool.Start()) return Fail(QStringLiteral("the main window ended during start-up"));
    // The identity, then the whole parameter memory at 19200 baud: about two seconds.
    if (!WaitFor([&] { return answerer.Seen("Load Complete!!") && !answerer.ActionPending(); },
                 15000)) {
        return Fail(
            QStringLiteral("no \"Load Complete!!\" from vorn-sim (unit type %1)").arg(unitType));
    }
    WaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 2000);
    Pump(300);

    Screens(tool, set);
    Dialogs(tool, answerer, set, everything);
    if (everything) Boxes(tool, answerer);
    unit.Stop();
    return m_error.isEmpty();
}

void ScreenTour::Screens(AppAssembly& tool, const QString& set) {
    QtWindow& window = tool.MainWindow().window();
    QtControls& controls = tool.MainWindow().controls();
    Save(&window, set + QStringLiteral("_compact"));

    Press(controls, BtnCom);
    Pump(150);
    Save(&window, set + QStringLiteral("_com"));

    const std::vector<std::pair<int, QString>> connectors{{BtnCn1, QStringLiteral("cn1")},
                                                          {BtnCn2, QStringLiteral("cn2")},
                                                          {BtnCn3, QStringLiteral("cn3")},
                                                          {BtnCn4, QStringLiteral("cn4")}};
    for (const auto& [id, name] : connectors) {
        // On resolution units the CN2 button is out of view; its panel is still the tool's.
        Press(controls, id);
        Pump(150);
        Save(&window, set + QLatin1Char('_') + name);
    }

    // The full panel on CN2, whose texts fill every setting button, with the service area in
    // use: the versions and a register read.
    Press(controls, BtnLogo);
    ChooseNext(controls, ComboConnector);
    Press(controls, BtnVersion);
    Press(controls, BtnRead);
    WaitFor([&] { return controls.lineCount(ListResults) >= 4; }, 3000);
    Pump(150);
    Save(&window, set + QStringLiteral("_full"));
    // The artwork as a 200 % screen shows it: the left column, which is all pictures.
    Save(&window, set + QStringLiteral("_left_column@2x"), 2.0, QRect(0, 0, 222, 565));

    Press(controls, BtnMonitor);
    Pump(400);
    if (QtWindowHost* monitor = tool.Windows().modeless(WindowTemplate::Monitor)) {
        Save(&monitor->window(), set + QStringLiteral("_monitor"));
    } else {
        Fail(QStringLiteral("no monitor window"));
    }
    Press(controls, BtnHide);
    Pump(100);
}

void ScreenTour::Dialogs(AppAssembly& tool, ModalAnswerer& answerer, const QString& set,
                         bool every) {
    QtControls& controls = tool.MainWindow().controls();
    struct Opening {
        int connector;
        int button;
        const char* name;
    };
    // One of each entry kind, each from a connector that offers it.
    const std::vector<Opening> eachKind{{BtnCn3, BtnRatio, "ratio"},
                                        {BtnCn2, BtnWindow, "window"},
                                        {BtnCn4, BtnPulse, "pulse"},
                                        {BtnCn3, BtnType, "type"},
                                        {BtnCn1, BtnHome, "home"},
                                        {BtnCn1, BtnTestParam, "compensation"},
                                        {BtnCn1, BtnPulsesPerRev, "pulses_per_rev"}};
    // On resolution units CN1's signal type may be chosen: the one dialog that differs.
    const std::vector<Opening> one{{BtnCn1, BtnType, "type"}};
    for (const Opening& o : every ? eachKind : one) {
        Press(controls, o.connector);
        Pump(50);
        SaveNextModal(answerer, set + QStringLiteral("_param_") + QLatin1String(o.name));
        Press(controls, o.button);
        if (answerer.ActionPending()) {
            Fail(QStringLiteral("Parameter Setup did not open for ") + QLatin1String(o.name));
            answerer.SetAction(nullptr);
        }
    }
    if (!every) return;

    // A refused entry: the message line under the values.
    Press(controls, BtnCn3);
    Pump(50);
    int look = 0;
    answerer.SetAction([this, set, &look](QWidget* window, QtControls* dialog) {
        if (!dialog) return false;
        if (look++ == 0) {
            if (auto* edit = qobject_cast<QLineEdit*>(dialog->widget(param_ids::EditLeft))) {
                edit->setText(QStringLiteral("-2147483648"));
            }
            Press(*dialog, param_ids::BtnSetParameter);
            return false;
        }
        Save(window, set + QStringLiteral("_param_range_over"));
        ModalAnswerer::AnswerSafely(window, dialog);
        return true;
    });
    Press(controls, BtnRatio);
    Press(controls, BtnHide);
}

void ScreenTour::Boxes(AppAssembly& tool, ModalAnswerer& answerer) {
    // The confirmations before operations that change the unit are Korean.
    SaveNextModal(answerer, QStringLiteral("box_korean"));
    QTimer::singleShot(0, &tool.Dialogs(), [&tool] {
        tool.Dialogs().messageBox("진행하시겠습니까?", BoxButtons::YesNo);
    });
    WaitFor([&] { return !answerer.ActionPending(); }, 3000);
    WaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 2000);

    SaveNextModal(answerer, QStringLiteral("about"));
    const auto& menu = tool.MainWindow().window().menuCommands();
    if (!menu.empty()) menu.front()->trigger();
    if (answerer.ActionPending()) {
        Fail(QStringLiteral("the About box did not open"));
        answerer.SetAction(nullptr);
    }
}

void ScreenTour::SaveNextModal(ModalAnswerer& answerer, const QString& name) {
    answerer.SetAction([this, name](QWidget* window, QtControls* dialog) {
        Save(window, name);
        ModalAnswerer::AnswerSafely(window, dialog);
        return true;
    });
}

void ScreenTour::Save(QWidget* window, const QString& name, qreal ratio, QRect part) {
    if (part.isNull()) part = window->rect();
    QPixmap picture(part.size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(window->palette().window().color());
    window->render(&picture, QPoint(), QRegion(part));
    const QString path = QDir(m_folder).filePath(name + QStringLiteral(".png"));
    // Highest compression: the pictures go into the repository.
    if (!picture.toImage().convertToFormat(QImage::Format_RGB32).save(path, "PNG", 0)) {
        Fail(QStringLiteral("cannot write ") + path);
        return;
    }
    m_written << path;
    std::printf("%s %dx%d\n", qPrintable(path), picture.width(), picture.height());
}

}  // namespace vorn
