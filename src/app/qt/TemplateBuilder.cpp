/*
 * Turns template rows into Qt widgets. Add runs the rows in order through Build, which has Create
 * make a widget of the row's kind, places it and registers it under its identifier. Labels that
 * name another control are collected on the way and joined to it by JoinLabels, which therefore
 * has to come after the last Add.
 */
#include "app/qt/TemplateBuilder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

#include "qt/QtControls.h"
#include "qt/QtLanguage.h"
#include "qt/QtPicture.h"
#include "qt/QtPictureButton.h"
#include "qt/QtWindow.h"

namespace vorn {
namespace {

using main_template::Control;
using main_template::Kind;

QWidget* Create(const Control& c, QtWindow& window) {
    const QString caption = QtLanguage::Text(c.caption);
    switch (c.kind) {
        case Kind::PushButton: {
            // Enter is the window's key, never a click of the focused button: the key filter
            // swallows it or makes it the OK command.
            auto* button = new QPushButton(caption, &window);
            button->setAutoDefault(false);
            return button;
        }
        case Kind::PictureButton:
            return new QtPictureButton(caption, &window);
        case Kind::CheckBox:
            return new QCheckBox(caption, &window);
        case Kind::Label: {
            auto* label = new QLabel(caption, &window);
            label->setAlignment(Qt::AlignLeft | (c.wraps ? Qt::AlignTop : Qt::AlignVCenter));
            label->setWordWrap(c.wraps);
            return label;
        }
        case Kind::Picture:
            return new QtPicture(&window);
        case Kind::ComboBox: {
            auto* combo = new QComboBox(&window);
            for (const char* item : c.items) combo->addItem(QtLanguage::Text(item));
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
    // Not reached for the kinds above, which return from their cases. A new kind needs a case,
    // because Build uses the widget without a null test.
    return nullptr;
}

}  // namespace

// Keeps references, so the window and the controls must outlive the builder.
TemplateBuilder::TemplateBuilder(QtWindow& window, QtControls& controls)
    : m_window(window), m_controls(controls) {}

void TemplateBuilder::Add(std::span<const Control> rows) {
    for (const Control& row : rows) Build(row);
}

void TemplateBuilder::Build(const Control& c) {
    QWidget* widget = Create(c, m_window);
    widget->setGeometry(c.where.left, c.where.top, c.where.width, c.where.height);
    // A row with identifier 0 is placed but not registered, so m_controls cannot find it later.
    if (c.id != 0) m_controls.add(c.id, widget);
    const QString name = QString::fromUtf8(c.name);
    if (c.kind == Kind::Label) {
        // The cast holds because Create makes a QLabel for this kind. The partner may stand in a
        // later row or table, so its identifier is kept and looked up in JoinLabels.
        if (c.names != 0) m_labels.emplace_back(static_cast<QLabel*>(widget), c.names);
        if (!name.isEmpty()) QtControls::NameWhileEmpty(widget, name);
    } else if (!name.isEmpty()) {
        widget->setAccessibleName(name);
    }
}

void TemplateBuilder::JoinLabels() {
    for (const auto& [label, id] : m_labels) label->setBuddy(m_controls.widget(id));
}

}  // namespace vorn
