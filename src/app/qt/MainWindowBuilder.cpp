#include "app/qt/MainWindowBuilder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

#include "app/MainWindowIds.h"
#include "app/qt/SkinLook.h"
#include "platform/qt/QtControls.h"
#include "platform/qt/QtFonts.h"
#include "platform/qt/QtPicture.h"
#include "platform/qt/QtPictureButton.h"
#include "platform/qt/QtWindow.h"

namespace vorn {
namespace {

using namespace main_ids;

// Panel columns: the connector panels fill 222..440, the full panel adds 440..580.
constexpr int kPanelX = 230;
constexpr int kPanelW = 202;
constexpr int kRightX = 448;
constexpr int kRightW = 124;
constexpr int kOutX = 592;  // beyond the widest layout
constexpr int kRow = 24;

struct Builder {
    QtWindow& window;
    QtControls& controls;

    template <typename W>
    W* put(int id, W* widget, QRect where) {
        widget->setGeometry(where);
        if (id != 0) controls.add(id, widget);
        return widget;
    }
    QPushButton* button(int id, const char* caption, QRect where) {
        return put(id, new QPushButton(QString::fromUtf8(caption), &window), where);
    }
    QtPictureButton* pictureButton(int id, const char* caption, QRect where) {
        return put(id, new QtPictureButton(QString::fromUtf8(caption), &window), where);
    }
    QLabel* label(int id, const char* caption, QRect where,
                  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
        auto* l = put(id, new QLabel(QString::fromUtf8(caption), &window), where);
        l->setAlignment(align);
        return l;
    }
    QtPicture* picture(int id, QRect where) { return put(id, new QtPicture(&window), where); }
    QCheckBox* check(int id, const char* caption, QRect where) {
        return put(id, new QCheckBox(QString::fromUtf8(caption), &window), where);
    }
    QComboBox* combo(int id, std::initializer_list<const char*> items, QRect where) {
        auto* c = put(id, new QComboBox(&window), where);
        for (const char* item : items) c->addItem(QString::fromUtf8(item));
        // A drop-down list of the template shows no item until one is selected.
        c->setCurrentIndex(-1);
        return c;
    }
    QLineEdit* edit(int id, QRect where) { return put(id, new QLineEdit(&window), where); }
};

}  // namespace

void MainWindowBuilder::Build(QtWindow& window, QtControls& controls) {
    window.setWindowTitle(QStringLiteral("VORN"));
    window.setWindowIcon(QIcon(SkinLook::IconPath()));
    window.setFont(QtFonts::Template(QStringLiteral("Arial"), 9));
    Builder b{window, controls};

    // Left column; the picture-set loader gives the final places (the same as these).
    b.pictureButton(BtnLogo, "LOGO", {17, 18, 116, 41});
    b.pictureButton(BtnMonitor, "MTR", {16, 69, 180, 22});
    b.pictureButton(BtnCom, "COM", {121, 90, 69, 61});
    b.picture(PicLink, {20, 100, 55, 26});
    b.picture(PicStateCn4, {51, 153, 55, 26});
    b.picture(PicStateCn2, {134, 153, 55, 26});
    b.picture(PicStateCn3, {51, 179, 55, 26});
    b.picture(PicStateCn1, {135, 179, 55, 26});
    b.pictureButton(BtnCn4, "CN4", {18, 216, 85, 124});
    b.pictureButton(BtnCn2, "CN2", {102, 215, 85, 124});
    b.picture(PicCn2Blank, {102, 215, 85, 124})->hide();
    b.pictureButton(BtnCn3, "CN3", {16, 344, 85, 124});
    b.pictureButton(BtnCn1, "CN1", {101, 344, 85, 124});
    b.pictureButton(BtnSave, "SAVE", {20, 480, 36, 32});
    b.pictureButton(BtnOpen, "OPEN", {60, 480, 36, 32});
    b.pictureButton(BtnHide, "HIDE", {110, 480, 76, 32});
    // The unit badge beside the logo: which presentation the unit uses, in every mode.
    b.picture(PicUnitBadge, {138, 30, 78, 20});
    auto* bar = b.put(Progress, new QProgressBar(&window), {16, 520, 190, 14});
    bar->setTextVisible(false);
    bar->setRange(0, 100);
    bar->setValue(0);
    b.label(StatusLabel, "", {16, 538, 190, 18});

    // COM panel, 222..310.
    b.picture(PicComHeader, {226, 8, 80, 34});
    auto* ports = b.combo(ComboPort, {}, {226, 50, 80, kRow});
    // The items name the devices they open; the list is wider than the closed box.
    ports->view()->setMinimumWidth(220);
    ports->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    b.button(BtnConnect, "Connect", {226, 82, 80, 28});

    // Connector panels, 222..440, one column of settings from the signal type down.
    b.picture(PicPanelHeader, {kPanelX, 6, kPanelW, 34});
    b.picture(PicPanel, {kPanelX, 6, kPanelW, 34});
    b.label(LabelType, "Signal Type && Direction", {kPanelX, 44, kPanelW, 16});
    b.button(BtnType, "Pulse type  && Reverse", {kPanelX, 60, kPanelW, kRow});
    b.label(LabelDecimation, "Decimation", {kPanelX, 88, kPanelW, 16});
    b.button(BtnRatio, "Num. / Den.", {kPanelX, 104, kPanelW, kRow});
    b.check(CheckWindowRange, "Window Range", {kPanelX, 132, kPanelW, 18});
    b.button(BtnWindow, "Min. ~ Max.", {kPanelX, 150, kPanelW, kRow});
    b.label(LabelPulse, "Pulse Configration", {kPanelX, 178, kPanelW, 16});
    b.button(BtnPulse, ",", {kPanelX, 194, kPanelW, kRow});
    b.label(LabelHome, "Ext. Home Method", {kPanelX, 222, kPanelW, 16});
    b.button(BtnHome, "Home Method", {kPanelX, 238, kPanelW, kRow});
    b.label(LabelRotary, "Rotary motor setting", {kPanelX, 266, kPanelW, 16});
    b.button(BtnPulsesPerRev, "pulse per revol", {kPanelX, 282, kPanelW, kRow});
    b.check(CheckCompensation, "Compensation", {kPanelX, 312, kPanelW, 18});
    int y = 334;
    for (const auto& [id, caption] : std::initializer_list<std::pair<int, const char*>>{
             {BtnOpenTable, "Open Compensation Table"},
             {BtnConvertRtl, "Convert RTL to Table"},
             {BtnDownloadTable, "Download Table"},
             {BtnClearTable, "Clear Compensation Table"},
             {BtnSaveTableMem, "Save data from table mem."},
             {BtnWriteToMem, "Write to MEM"}}) {
        b.button(id, caption, {kPanelX, y, kPanelW, kRow});
        y += 26;
    }
    b.button(BtnCountClear, "Count Clear", {kPanelX, 494, kPanelW, kRow});

    // Full panel, 440..580: connector choice, unit configuration, results, raw registers.
    b.combo(ComboConnector, {"CN01", "CN02", "CN03", "CN04"}, {kRightX, 6, kRightW, kRow});
    b.label(LabelPitch, "Scale pitch (um)", {kRightX, 34, kRightW, 16});
    b.edit(EditPitch, {kRightX, 50, kRightW, 22});
    b.label(LabelInterpolation, "Interpolation", {kRightX, 76, kRightW, 16});
    b.combo(ComboInterpolation, {"x800", "x500", "x400", "x250", "x200", "x125", "x100"},
            {kRightX, 92, kRightW, kRow});
    b.label(LabelMinEdge, "Min. edge", {kRightX, 120, kRightW, 16});
    b.combo(ComboMinEdge,
            {"a. 45ns", "b. 91ns", "c. 181ns", "d. 363ns", "e. 727ns", "f. 1.4us", "g. 2.9us",
             "h. 5.8us"},
            {kRightX, 136, kRightW, kRow});
    b.button(BtnSetConfig, "Set Config.", {kRightX, 164, kRightW, kRow});
    b.button(BtnVersion, "Version", {kRightX, 194, kRightW, kRow});
    b.put(ListResults, new QListWidget(&window), {kRightX, 222, kRightW, 140});
    // The raw register tool is never hidden; the full width brings it into view.
    b.label(0, "Address (hex)", {kRightX, 368, kRightW, 16});
    b.edit(EditAddress, {kRightX, 384, kRightW, 22});
    b.label(0, "Value (hex)", {kRightX, 410, kRightW, 16});
    b.edit(EditValue, {kRightX, 426, kRightW, 22});
    b.button(BtnRead, "READ", {kRightX, 454, 61, kRow});
    b.button(BtnWrite, "WRITE", {kRightX + 63, 454, 61, kRow});
    b.button(BtnClear, "CLEAR", {kRightX, 480, kRightW, kRow});

    // Service controls of the template, out of view beyond the widest layout.
    b.button(BtnTestParam, "Test btn1", {kOutX, 10, 100, kRow});
    b.button(BtnTest2Idle, "Test btn2", {kOutX, 40, 100, kRow});
    b.button(BtnTest1, "Test1", {kOutX, 70, 100, kRow});
    b.button(BtnTest2, "Test2", {kOutX, 100, 100, kRow});
    b.button(BtnFirmware, "Firmware ver.", {kOutX, 130, 100, kRow});
    b.edit(EditSpare1, {kOutX, 160, 100, 22});
    b.edit(EditSpare2, {kOutX, 190, 100, 22});

    window.addMenuCommand(QStringLiteral("VORN 정보(&A)..."),
                          [&controls] { controls.command(CmdAbout); });
    window.resize(222, 565);
}

}  // namespace vorn
