#include "ScreenTour.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "EventLoop.h"
#include "ModalAnswerer.h"
#include "SimProcess.h"
#include "app/AppOptions.h"
#include "app/CVORNDlg.h"
#include "app/ConversionIds.h"
#include "app/FrameLogIds.h"
#include "app/MainWindowIds.h"
#include "app/ParamDlgIds.h"
#include "app/PreviewIds.h"
#include "app/SpecialIds.h"
#include "app/SpecialTemplate.h"
#include "app/qt/AppAssembly.h"
#include "config/ParameterBlock.h"
#include "files/LanguageChoice.h"
#include "protocol/RegisterCodec.h"
#include "qt/QtControls.h"
#include "qt/QtDialogs.h"
#include "qt/QtLanguage.h"
#include "qt/QtWindow.h"
#include "qt/QtWindowHost.h"
#include "qt/QtWindowSystem.h"
#include "seams/IDialogs.h"
#include "wire/LittleEndian.h"

namespace vorn {
namespace {

using namespace main_ids;
using namespace std::chrono_literals;
using test::EventLoop;
using test::Modal;
using Kind = test::ModalAnswerer::Kind;

// Runs the event loop, so timers tick, the line is served and windows repaint.
void Pump(std::chrono::milliseconds period) {
    EventLoop::RunFor(period);
}

// Looks a window must have been on screen before it is photographed: laid out and painted.
constexpr int kSettleLooks = 3;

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

// A laser-calibration file of 21 targets 5 mm apart whose deviations (um) follow a slow wave, and
// the same with a step of `jump` um at the middle target.
QByteArray CalibrationFile(double jump) {
    QByteArray text =
        "Laser calibration\r\nAxis X\r\nLinear\r\nBidirectional\r\nRun 1\r\nOperator\r\n"
        "Machine\r\nTargets: 21\r\nTarget positions (mm)\r\n";
    for (int i = 0; i < 21; ++i) {
        text += QByteArray::number(i * 5.0, 'f', 1) + (i % 5 == 4 || i == 20 ? "\r\n" : "  ");
    }
    text += "DEVIATIONS::\r\nTarget  Run  Deviation(um)\r\n";
    for (int i = 0; i < 21; ++i) {
        const double deviation = 4.0 * std::sin(i / 4.0) + 0.15 * i + (i >= 10 ? jump : 0.0);
        text +=
            QByteArray::number(i + 1) + "  1  " + QByteArray::number(deviation, 'f', 2) + "\r\n";
    }
    return text + "EOF::\r\n";
}

// The next modal window is the open-file dialog: `path` is typed into its file name field;
// `then` runs once it is taken (for the window that follows it).
void ChooseFile(test::ModalAnswerer& answerer, const QString& path,
                std::function<void()> then = {}) {
    answerer.Expect(Kind::Any, [path, then](const Modal& modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal.window);
        auto* name =
            dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        if (!name) {
            test::ModalAnswerer::AnswerSafely(modal);
            return true;
        }
        const QFileInfo file(path);
        dialog->setDirectory(file.absolutePath());
        name->setText(file.fileName());
        // The dialog takes the folder in its own time; until it names the file, look again.
        if (dialog->selectedFiles() != QStringList{file.absoluteFilePath()}) return false;
        if (then) then();
        static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
        return true;
    });
}

// A message box answered Yes.
bool Yes(const Modal& modal) {
    if (QAbstractButton* yes = modal.box ? modal.box->button(QMessageBox::Yes) : nullptr) {
        yes->click();
    } else {
        test::ModalAnswerer::AnswerSafely(modal);
    }
    return true;
}

// A key pressed on a control of the main window, which hands it on to the window, through the
// key handling the operator's keys take.
void PressKey(QWidget* control, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QKeyEvent down(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(control, &down);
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
    test::ModalAnswerer answerer(tool.Windows(), {.settleLooks = kSettleLooks});
    if (everything) SaveNextModal(answerer, QStringLiteral("box_load_complete"));
    if (!tool.Start()) return Fail(QStringLiteral("the main window ended during start-up"));
    // The identity, then the whole parameter memory at 19200 baud: about two seconds.
    if (!EventLoop::RunUntil(
            [&] { return answerer.Seen("Load Complete!!") && !answerer.Pending(); },
            test::kPatience)) {
        return Fail(
            QStringLiteral("no \"Load Complete!!\" from vorn-sim (unit type %1)").arg(unitType));
    }
    EventLoop::RunUntil([] { return QApplication::activeModalWidget() == nullptr; },
                        test::kPatience);
    Pump(300ms);

    Screens(tool, set);
    Dialogs(tool, answerer, set, everything);
    if (everything) {
        Boxes(tool, answerer);
        Tables(tool, answerer, QString::fromStdString(unit.Folder()));
        Configuration(tool, answerer, QString::fromStdString(unit.Folder()));
        Frames(tool);
        English(tool, answerer);
    }
    unit.Stop();
    return m_error.isEmpty();
}

void ScreenTour::Screens(AppAssembly& tool, const QString& set) {
    QtWindow& window = tool.MainWindow().window();
    QtControls& controls = tool.MainWindow().controls();
    Save(&window, set + QStringLiteral("_compact"));

    Press(controls, BtnCom);
    Pump(150ms);
    Save(&window, set + QStringLiteral("_com"));

    const std::vector<std::pair<int, QString>> connectors{{BtnCn1, QStringLiteral("cn1")},
                                                          {BtnCn2, QStringLiteral("cn2")},
                                                          {BtnCn3, QStringLiteral("cn3")},
                                                          {BtnCn4, QStringLiteral("cn4")}};
    for (const auto& [id, name] : connectors) {
        // On resolution units the CN2 button is out of view; its panel is still the tool's.
        Press(controls, id);
        Pump(150ms);
        Save(&window, set + QLatin1Char('_') + name);
    }

    // The full panel on CN2, whose texts fill every setting button, with the service area in
    // use: the versions and a register read.
    Press(controls, BtnLogo);
    ChooseNext(controls, ComboConnector);
    Press(controls, BtnVersion);
    Press(controls, BtnRead);
    EventLoop::RunUntil([&] { return controls.lineCount(ListResults) >= 4; }, test::kPatience);
    Pump(150ms);
    Save(&window, set + QStringLiteral("_full"));
    // The artwork as a 200 % screen shows it: the left column, which is all pictures.
    Save(&window, set + QStringLiteral("_left_column@2x"), 2.0, QRect(0, 0, 222, 565));

    Press(controls, BtnMonitor);
    Pump(400ms);
    if (QtWindowHost* monitor = tool.Windows().modeless(WindowTemplate::Monitor)) {
        Save(&monitor->window(), set + QStringLiteral("_monitor"));
    } else {
        Fail(QStringLiteral("no monitor window"));
    }
    Press(controls, BtnHide);
    Pump(100ms);
}

void ScreenTour::Dialogs(AppAssembly& tool, test::ModalAnswerer& answerer, const QString& set,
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
        Pump(50ms);
        SaveNextModal(answerer, set + QStringLiteral("_param_") + QLatin1String(o.name));
        Press(controls, o.button);
        if (answerer.Pending()) {
            Fail(QStringLiteral("Parameter Setup did not open for ") + QLatin1String(o.name));
            answerer.Forget();
        }
    }
    if (!every) return;

    // A refused entry: the message line under the values.
    Press(controls, BtnCn3);
    Pump(50ms);
    int look = 0;
    answerer.Expect(Kind::Dialog, [this, set, &look](const Modal& modal) {
        if (look++ == 0) {
            if (auto* edit = qobject_cast<QLineEdit*>(modal.dialog->widget(param_ids::EditLeft))) {
                edit->setText(QStringLiteral("-2147483648"));
            }
            Press(*modal.dialog, param_ids::BtnSetParameter);
            return false;
        }
        Save(modal.window, set + QStringLiteral("_param_range_over"));
        test::ModalAnswerer::AnswerSafely(modal);
        return true;
    });
    Press(controls, BtnRatio);
    Press(controls, BtnHide);
}

void ScreenTour::Boxes(AppAssembly& tool, test::ModalAnswerer& answerer) {
    // The confirmations before operations that change the unit are Korean.
    SaveNextModal(answerer, QStringLiteral("box_korean"));
    QTimer::singleShot(0, &tool.Dialogs(), [&tool] {
        tool.Dialogs().messageBox("진행하시겠습니까?", BoxButtons::YesNo);
    });
    EventLoop::RunUntil([&] { return !answerer.Pending(); }, test::kPatience);
    EventLoop::RunUntil([] { return QApplication::activeModalWidget() == nullptr; },
                        test::kPatience);

    SaveNextModal(answerer, QStringLiteral("about"));
    const auto& menu = tool.MainWindow().window().menuCommands();
    if (!menu.empty()) menu.front()->trigger();
    if (answerer.Pending()) {
        Fail(QStringLiteral("the About box did not open"));
        answerer.Forget();
    }
}

void ScreenTour::Tables(AppAssembly& tool, test::ModalAnswerer& answerer, const QString& folder) {
    QtControls& controls = tool.MainWindow().controls();
    QtWindowHost* conversion = tool.Windows().modeless(WindowTemplate::Conversion);
    if (!conversion) {
        Fail(QStringLiteral("no conversion window"));
        return;
    }
    const auto convert = [&](const QString& name, double jump) {
        const QString path = QDir(folder).filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(CalibrationFile(jump)) < 0) {
            return Fail(QStringLiteral("cannot write ") + path);
        }
        file.close();
        ChooseFile(answerer, path);
        Press(conversion->controls(), conversion_ids::BtnOpenRtl);
        if (answerer.Pending()) {
            answerer.Forget();
            return Fail(QStringLiteral("the open-file dialog did not open for ") + name);
        }
        return true;
    };

    Press(controls, BtnCn1);
    Pump(50ms);
    Press(controls, BtnConvertRtl);
    if (!convert(QStringLiteral("axis-x.rtl"), 0.0)) return;
    Pump(200ms);
    Save(&conversion->window(), QStringLiteral("conversion"));

    Press(controls, BtnTablePreview);
    Pump(300ms);
    QtWindowHost* preview = tool.Windows().modeless(WindowTemplate::TablePreview);
    if (!preview) {
        Fail(QStringLiteral("no table preview window"));
        return;
    }
    Save(&preview->window(), QStringLiteral("table_preview"));

    // The preview follows the table on its own: the next conversion leaves the range.
    if (!convert(QStringLiteral("axis-x-step.rtl"), 900.0)) return;
    Pump(500ms);
    Save(&preview->window(), QStringLiteral("table_preview_out_of_range"));

    Press(preview->controls(), preview_ids::BtnClose);
    Press(conversion->controls(), conversion_ids::BtnClose);
    Press(controls, BtnHide);
    Pump(100ms);
}

void ScreenTour::Configuration(AppAssembly& tool, test::ModalAnswerer& answerer,
                               const QString& folder) {
    // The special setting wizard from Ctrl+H: first the use row alone, then, the use chosen and
    // three outputs asked for, the signal boxes; cancelled.
    int look = 0;
    answerer.Expect(Kind::Box, [this, &answerer, &look](const Modal& question) {
        answerer.Expect(Kind::Dialog, [this, &answerer, &look](const Modal& wizard) {
            if (look++ == 0) {
                Save(wizard.window, QStringLiteral("special_setting_use"));
                answerer.Expect(Kind::Box, Yes);
                // Chosen once this look is over; the question about the outputs follows.
                QtControls* controls = wizard.dialog;
                QTimer::singleShot(0, wizard.window,
                                   [controls] { ChooseNext(*controls, special_ids::ComboUse); });
                return false;
            }
            if (wizard.window->height() < special_template::FullHeight) return false;
            for (const auto& [combo, steps] : {std::pair{special_ids::ComboCn4, 2},
                                               {special_ids::ComboCn3, 3},
                                               {special_ids::ComboCn2, 1}}) {
                for (int i = 0; i < steps; ++i) ChooseNext(*wizard.dialog, combo);
            }
            Save(wizard.window, QStringLiteral("special_setting_signals"));
            Press(*wizard.dialog, special_ids::BtnCancel);
            return true;
        });
        return Yes(question);
    });
    QWidget* link = tool.MainWindow().controls().widget(PicLink);
    PressKey(link, Qt::Key_Control, Qt::ControlModifier);
    PressKey(link, Qt::Key_H, Qt::ControlModifier);
    if (look < 2) {
        Fail(QStringLiteral("the special setting wizard did not grow to its signals; ") +
             QString::fromStdString(answerer.Describe()));
    }
    answerer.Forget();

    // The compare before a download: a file with CN3's and CN4's ratios and a register no setting
    // shows changed, opened and stopped at the compare.
    ParameterBlock block = tool.Logic().Model().parameterBlock;
    const auto put = [&block](int address, std::uint32_t value) {
        le::Write32(std::span(block)
                        .subspan(static_cast<std::size_t>(address - addr::ParameterBase))
                        .first<4>(),
                    value);
    };
    put(addr::GroupBase(3) + output_register::Numerator, 3);
    put(addr::GroupBase(3) + output_register::Denominator, 8);
    put(addr::GroupBase(4) + output_register::Numerator, 2);
    put(0x8200, 1);
    QByteArray bytes(reinterpret_cast<const char*>(block.data()),
                     static_cast<qsizetype>(block.size()));
    bytes.append(static_cast<char>(tool.Logic().Model().unitTypeCode));
    const QString path = QDir(folder).filePath(QStringLiteral("changed.dat"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        Fail(QStringLiteral("cannot write ") + path);
        return;
    }
    file.close();
    ChooseFile(answerer, path,
               [this, &answerer] { SaveNextModal(answerer, QStringLiteral("compare")); });
    Press(tool.MainWindow().controls(), BtnOpen);
    if (answerer.Pending()) {
        answerer.Forget();
        Fail(QStringLiteral("the compare window did not open"));
    }
    Pump(100ms);
}

void ScreenTour::Frames(AppAssembly& tool) {
    QtControls& controls = tool.MainWindow().controls();
    // Opened as the operator opens it; the log has held every frame since the connect.
    Press(controls, BtnCom);
    Pump(100ms);
    Press(controls, BtnFrameLog);
    QtWindowHost* log = tool.Windows().modeless(WindowTemplate::FrameLog);
    if (!log) {
        Fail(QStringLiteral("no frame log window"));
        return;
    }
    Pump(300ms);

    // From the service area: a register read and a count clear (two register writes), each
    // answered; the newest lines are those and the polls that followed them.
    const int before = log->controls().lineCount(frame_log_ids::ListFrames);
    Press(controls, BtnLogo);
    Press(controls, BtnRead);
    Press(controls, BtnCountClear);
    // The three requests and their answers, then at least one idle poll and its report.
    constexpr int kAnsweredAndPolled = 3 * 2 + 2;
    if (!EventLoop::RunUntil(
            [&] {
                return log->controls().lineCount(frame_log_ids::ListFrames) >=
                       before + kAnsweredAndPolled;
            },
            test::kPatience)) {
        Fail(QStringLiteral("the frame log did not list the register read and the count clear"));
    }
    Save(&log->window(), QStringLiteral("frame_log"));

    // The same session without the idle link's own traffic: the connect, the memory reads and
    // every request the tour made.
    Press(log->controls(), frame_log_ids::CheckHidePolling);
    Pump(100ms);
    Save(&log->window(), QStringLiteral("frame_log_filtered"));

    Press(log->controls(), frame_log_ids::CheckHidePolling);
    Press(log->controls(), frame_log_ids::BtnClose);
    Press(controls, BtnHide);
    Pump(100ms);
}

void ScreenTour::English(AppAssembly& tool, test::ModalAnswerer& answerer) {
    QtWindow& window = tool.MainWindow().window();
    QAction* given = nullptr;
    QAction* english = nullptr;
    for (QAction* entry : window.menuCommands()) {
        if (entry->text() == QtLanguage::NativeName(Language::Given)) given = entry;
        if (entry->text() == QtLanguage::NativeName(Language::English)) english = entry;
    }
    if (!given || !english) {
        Fail(QStringLiteral("no language entries in the main window's menu"));
        return;
    }

    // The menu from a right click on the window, photographed with English under the pointer,
    // then chosen from the keyboard. The menu runs its own loop until it closes.
    QTimer look;
    int looks = 0;
    QObject::connect(&look, &QTimer::timeout, &window, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || ++looks < kSettleLooks) return;
        look.stop();
        menu->setActiveAction(english);
        SaveWithPopup(&window, menu, QStringLiteral("language_menu"));
        QKeyEvent choose(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(menu, &choose);
    });
    look.start(20ms);
    const QPoint at(40, 180);
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, at, window.mapToGlobal(at));
    QApplication::sendEvent(&window, &rightClick);
    look.stop();
    if (QtLanguage::Current() != Language::English) {
        Fail(QStringLiteral("English was not chosen from the main window's menu"));
        return;
    }

    SaveNextModal(answerer, QStringLiteral("box_english"));
    QTimer::singleShot(0, &tool.Dialogs(), [&tool] {
        tool.Dialogs().messageBox("진행하시겠습니까?", BoxButtons::YesNo);
    });
    EventLoop::RunUntil([&] { return !answerer.Pending(); }, test::kPatience);
    EventLoop::RunUntil([] { return QApplication::activeModalWidget() == nullptr; },
                        test::kPatience);

    // The wizard from Ctrl+H, its question answered Yes, its first page cancelled.
    answerer.Expect(Kind::Box, [this, &answerer](const Modal& question) {
        SaveNextModal(answerer, QStringLiteral("special_setting_use_english"));
        return Yes(question);
    });
    QWidget* link = tool.MainWindow().controls().widget(PicLink);
    PressKey(link, Qt::Key_Control, Qt::ControlModifier);
    PressKey(link, Qt::Key_H, Qt::ControlModifier);
    if (answerer.Pending()) {
        Fail(QStringLiteral("the special setting wizard did not open in English; ") +
             QString::fromStdString(answerer.Describe()));
        answerer.Forget();
    }

    given->trigger();
    if (QtLanguage::Current() != Language::Given) {
        Fail(QStringLiteral("the given texts were not chosen again"));
    }
}

void ScreenTour::SaveNextModal(test::ModalAnswerer& answerer, const QString& name) {
    answerer.Expect(Kind::Any, [this, name](const Modal& modal) {
        Save(modal.window, name);
        test::ModalAnswerer::AnswerSafely(modal);
        return true;
    });
}

void ScreenTour::Save(QWidget* window, const QString& name, qreal ratio, QRect part) {
    if (part.isNull()) part = window->rect();
    QPixmap picture(part.size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(window->palette().window().color());
    window->render(&picture, QPoint(), QRegion(part));
    Write(picture, name);
}

void ScreenTour::SaveWithPopup(QWidget* window, QWidget* popup, const QString& name) {
    const QRect shown(popup->mapToGlobal(QPoint()) - window->mapToGlobal(QPoint()), popup->size());
    // Room for a popup that reaches past the window's edge.
    const QRect whole = window->rect().united(shown);
    QPixmap picture(whole.size());
    picture.fill(window->palette().window().color());
    QPainter painter(&picture);
    window->render(&painter, -whole.topLeft());
    popup->render(&painter, shown.topLeft() - whole.topLeft());
    painter.end();
    Write(picture, name);
}

void ScreenTour::Write(const QPixmap& picture, const QString& name) {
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
