#include "app/qt/MainWindowBuilder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <utility>
#include <vector>

#include "app/Appearance.h"
#include "app/MainWindowIds.h"
#include "app/MainWindowTemplate.h"
#include "app/qt/SkinLook.h"
#include "platform/qt/QtControls.h"
#include "platform/qt/QtFonts.h"
#include "platform/qt/QtPicture.h"
#include "platform/qt/QtPictureButton.h"
#include "platform/qt/QtWindow.h"

namespace vorn {
namespace {

using main_template::Control;
using main_template::Kind;

QWidget* Create(const Control& c, QtWindow& window) {
    const QString caption = QString::fromUtf8(c.caption);
    switch (c.kind) {
        case Kind::PushButton:
            return new QPushButton(caption, &window);
        case Kind::PictureButton:
            return new QtPictureButton(caption, &window);
        case Kind::CheckBox:
            return new QCheckBox(caption, &window);
        case Kind::Label: {
            auto* label = new QLabel(caption, &window);
            label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            return label;
        }
        case Kind::Picture:
            return new QtPicture(&window);
        case Kind::ComboBox: {
            auto* combo = new QComboBox(&window);
            for (const char* item : c.items) combo->addItem(QString::fromUtf8(item));
            // A drop-down list of the template shows no item until one is selected.
            combo->setCurrentIndex(-1);
            return combo;
        }
        case Kind::List:
            return new QListWidget(&window);
        case Kind::Progress: {
            auto* bar = new QProgressBar(&window);
            bar->setTextVisible(false);
            bar->setRange(0, 100);
            bar->setValue(0);
            return bar;
        }
        case Kind::Edit:
            return new QLineEdit(&window);
    }
    return nullptr;
}

struct Builder {
    QtWindow& window;
    QtControls& controls;
    // Labels that name another control, joined once every control exists.
    std::vector<std::pair<QLabel*, int>> buddies;

    void build(const Control& c) {
        QWidget* widget = Create(c, window);
        widget->setGeometry(c.where.left, c.where.top, c.where.width, c.where.height);
        if (c.id != 0) controls.add(c.id, widget);
        const QString name = QString::fromUtf8(c.name);
        if (c.kind == Kind::Label) {
            if (c.names != 0) buddies.emplace_back(static_cast<QLabel*>(widget), c.names);
            if (!name.isEmpty()) QtControls::NameWhileEmpty(widget, name);
        } else if (!name.isEmpty()) {
            widget->setAccessibleName(name);
        }
    }

    void joinBuddies() {
        for (const auto& [label, id] : buddies) label->setBuddy(controls.widget(id));
    }
};

}  // namespace

void MainWindowBuilder::Build(QtWindow& window, QtControls& controls) {
    window.setWindowTitle(QStringLiteral("VORN"));
    window.setWindowIcon(QIcon(SkinLook::IconPath()));
    window.setFont(QtFonts::Template(QStringLiteral("Arial"), 9));
    Builder b{window, controls, {}};
    // The picture-set loader gives the left column the same places again.
    for (const Control& c : main_template::LeftColumn) b.build(c);
    for (const Control& c : main_template::Panels) b.build(c);
    b.joinBuddies();

    controls.widget(main_ids::PicCn2Blank)->hide();
    auto* ports = static_cast<QComboBox*>(controls.widget(main_ids::ComboPort));
    // The items name the devices they open; the list is wider than the closed box.
    ports->view()->setMinimumWidth(220);
    ports->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);

    window.addMenuCommand(QStringLiteral("VORN 정보(&A)..."),
                          [&controls] { controls.command(main_ids::CmdAbout); });
    window.resize(Appearance::CompactWidth, Appearance::Height);
}

}  // namespace vorn
