#include "qt/QtControls.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStringList>
#include <algorithm>
#include <stdexcept>
#include <utility>

#include "qt/QtPicture.h"
#include "qt/QtPictureButton.h"
#include "qt/QtWindow.h"

namespace vorn {
namespace {

// The accessible name of a label while it shows no text.
constexpr const char* kNameWhileEmpty = "vornNameWhileEmpty";
// Room beside a line of an open combo list: the item's margins and the scroll bar.
constexpr int kListMargin = 40;

void FollowLabelText(QLabel* label) {
    const QVariant name = label->property(kNameWhileEmpty);
    // An empty accessible name lets the label be read as its text.
    if (name.isValid())
        label->setAccessibleName(label->text().isEmpty() ? name.toString() : QString());
}

// Whether a list shows its last line: the view follows new lines only then, as a terminal does.
bool AtEnd(const QListWidget* list) {
    const QScrollBar* bar = list->verticalScrollBar();
    return bar->value() == bar->maximum();
}

QString FromUtf8(const std::string& s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}
std::string ToUtf8(const QString& s) {
    return s.toUtf8().toStdString();
}

}  // namespace

QtControls::QtControls(QtWindow& window) : m_window(window) {}

void QtControls::add(int id, QWidget* widget) {
    if (!widget || widget->window() != &m_window) {
        throw std::logic_error("control " + std::to_string(id) + " is not a widget of the window");
    }
    Kind kind;
    if (qobject_cast<QtPictureButton*>(widget)) {
        kind = Kind::PictureButton;
    } else if (qobject_cast<QCheckBox*>(widget)) {
        kind = Kind::CheckBox;
    } else if (qobject_cast<QAbstractButton*>(widget)) {
        kind = Kind::PushButton;
    } else if (qobject_cast<QtPicture*>(widget)) {
        kind = Kind::Picture;
    } else if (qobject_cast<QLabel*>(widget)) {
        kind = Kind::Label;
    } else if (qobject_cast<QComboBox*>(widget)) {
        kind = Kind::ComboBox;
    } else if (qobject_cast<QListWidget*>(widget)) {
        kind = Kind::List;
    } else if (qobject_cast<QProgressBar*>(widget)) {
        kind = Kind::Progress;
    } else if (qobject_cast<QLineEdit*>(widget)) {
        kind = Kind::Edit;
    } else {
        throw std::logic_error("control " + std::to_string(id) + " has no known kind");
    }
    if (m_widgets.count(id) != 0) {
        throw std::logic_error("control " + std::to_string(id) + " registered twice");
    }
    Entry& entry = m_widgets[id] = {widget, kind, {}};
    // Buttons and labels keep the text they were built with as the tool's text.
    if (auto* button = qobject_cast<QAbstractButton*>(widget);
        button && kind != Kind::PictureButton) {
        entry.toolText = ToUtf8(button->text());
        button->setText(ButtonCaption(entry.toolText));
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        entry.toolText = ToUtf8(label->text());
        label->setText(LabelCaption(entry.toolText));
    }
    connectCommands(id, entry);
}

void QtControls::connectCommands(int id, const Entry& entry) {
    QWidget* w = entry.widget;
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        QObject::connect(button, &QAbstractButton::clicked, button, [this, id] {
            if (m_onCommand) m_onCommand(id);
        });
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        QObject::connect(combo, &QComboBox::activated, combo, [this, id] {
            if (m_onCommand) m_onCommand(id);
        });
    }
}

const QtControls::Entry* QtControls::find(int id) const {
    const auto it = m_widgets.find(id);
    if (it == m_widgets.end() || !it->second.widget) return nullptr;
    return &it->second;
}

QtControls::Entry* QtControls::find(int id) {
    return const_cast<Entry*>(std::as_const(*this).find(id));
}

QWidget* QtControls::widget(int id) const {
    const Entry* e = find(id);
    return e ? e->widget.data() : nullptr;
}

QtControls::Kind QtControls::kind(int id) const {
    const Entry* e = find(id);
    if (!e) throw std::out_of_range("no control " + std::to_string(id));
    return e->kind;
}

std::vector<int> QtControls::ids() const {
    std::vector<int> out;
    for (const auto& [id, entry] : m_widgets) out.push_back(id);
    return out;
}

QString QtControls::ButtonCaption(const std::string& text) {
    QString shown = FromUtf8(text);
    shown.replace(QStringLiteral("&&"), QStringLiteral("&"));
    shown.replace(QStringLiteral("&"), QStringLiteral("&&"));
    return shown;
}

QString QtControls::LabelCaption(const std::string& text) {
    return FromUtf8(text).replace(QStringLiteral("&&"), QStringLiteral("&"));
}

void QtControls::NameWhileEmpty(QWidget* label, const QString& name) {
    auto* l = qobject_cast<QLabel*>(label);
    if (!l) return;
    l->setProperty(kNameWhileEmpty, name);
    FollowLabelText(l);
}

QString QtControls::WrapTip(const QString& tip, const QFont& font, int maxWidth) {
    const QFontMetrics metrics(font);
    QStringList lines;
    for (const QString& paragraph : tip.split(QLatin1Char('\n'))) {
        QString current;
        for (const QString& word : paragraph.split(QLatin1Char(' '))) {
            const QString candidate = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
            if (!current.isEmpty() && metrics.horizontalAdvance(candidate) > maxWidth) {
                lines << current;
                current = word;
            } else {
                current = candidate;
            }
        }
        lines << current;
    }
    return lines.join(QLatin1Char('\n'));
}

void QtControls::setText(int id, const std::string& text) {
    Entry* e = find(id);
    // The monitor writes its counts on every tick: an unchanged text must not cost a relayout
    // or a repaint (an edit field would repaint and lose its cursor).
    if (!e || text == this->text(id)) return;
    QWidget* w = e->widget;
    const QString raw = FromUtf8(text);
    switch (e->kind) {
        case Kind::PictureButton:
            // Its caption is its accessible name; the pictures show the lettering.
            static_cast<QAbstractButton*>(w)->setText(raw);
            w->setAccessibleName(raw);
            break;
        case Kind::PushButton:
        case Kind::CheckBox:
            e->toolText = text;
            static_cast<QAbstractButton*>(w)->setText(ButtonCaption(text));
            break;
        case Kind::Label:
            e->toolText = text;
            static_cast<QLabel*>(w)->setText(LabelCaption(text));
            FollowLabelText(static_cast<QLabel*>(w));
            break;
        case Kind::Edit:
            static_cast<QLineEdit*>(w)->setText(raw);
            break;
        case Kind::ComboBox:
            if (auto* combo = static_cast<QComboBox*>(w); combo->isEditable()) {
                combo->setEditText(raw);
            }
            break;
        case Kind::Picture:
        case Kind::List:
        case Kind::Progress:
            break;
    }
}

std::string QtControls::text(int id) const {
    const Entry* e = find(id);
    if (!e) return {};
    QWidget* w = e->widget;
    switch (e->kind) {
        case Kind::PictureButton:
            return ToUtf8(static_cast<QAbstractButton*>(w)->text());
        case Kind::PushButton:
        case Kind::CheckBox:
        case Kind::Label:
            return e->toolText;
        case Kind::Edit:
            return ToUtf8(static_cast<QLineEdit*>(w)->text());
        case Kind::ComboBox:
            return ToUtf8(static_cast<QComboBox*>(w)->currentText());
        case Kind::Picture:
        case Kind::List:
        case Kind::Progress:
            break;
    }
    return {};
}

void QtControls::setShown(int id, bool shown) {
    if (QWidget* w = widget(id)) w->setVisible(shown);
}

bool QtControls::shown(int id) const {
    const QWidget* w = widget(id);
    return w && !w->isHidden();
}

void QtControls::setEnabled(int id, bool enabled) {
    if (QWidget* w = widget(id)) w->setEnabled(enabled);
}

bool QtControls::enabled(int id) const {
    const QWidget* w = widget(id);
    return w && w->isEnabled();
}

void QtControls::setChecked(int id, bool checked) {
    const Entry* e = find(id);
    if (e && e->kind == Kind::CheckBox)
        static_cast<QCheckBox*>(e->widget.data())->setChecked(checked);
}

bool QtControls::checked(int id) const {
    const Entry* e = find(id);
    return e && e->kind == Kind::CheckBox && static_cast<QCheckBox*>(e->widget.data())->isChecked();
}

void QtControls::setSelected(int id, int index) {
    const Entry* e = find(id);
    if (!e) return;
    if (e->kind == Kind::ComboBox) {
        auto* combo = static_cast<QComboBox*>(e->widget.data());
        combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
    } else if (e->kind == Kind::List) {
        auto* list = static_cast<QListWidget*>(e->widget.data());
        list->setCurrentRow(index >= 0 && index < list->count() ? index : -1);
    }
}

int QtControls::selected(int id) const {
    const Entry* e = find(id);
    if (!e) return -1;
    if (e->kind == Kind::ComboBox) return static_cast<QComboBox*>(e->widget.data())->currentIndex();
    if (e->kind == Kind::List) return static_cast<QListWidget*>(e->widget.data())->currentRow();
    return -1;
}

void QtControls::setPicture(int id, const std::string& picture) {
    const Entry* e = find(id);
    if (!e) return;
    if (e->kind == Kind::Picture) {
        static_cast<QtPicture*>(e->widget.data())->setPicture(picture);
    } else if (e->kind == Kind::PictureButton) {
        auto* button = static_cast<QtPictureButton*>(e->widget.data());
        button->setPictures(picture, button->pressedPicture());
    }
}

std::string QtControls::picture(int id) const {
    const Entry* e = find(id);
    if (!e) return {};
    if (e->kind == Kind::Picture) return static_cast<QtPicture*>(e->widget.data())->picture();
    if (e->kind == Kind::PictureButton) {
        return static_cast<QtPictureButton*>(e->widget.data())->normalPicture();
    }
    return {};
}

void QtControls::setButtonPictures(int id, const std::string& normal, const std::string& pressed) {
    const Entry* e = find(id);
    if (e && e->kind == Kind::PictureButton) {
        static_cast<QtPictureButton*>(e->widget.data())->setPictures(normal, pressed);
    }
}

void QtControls::setTooltip(int id, const std::string& tip) {
    QWidget* w = widget(id);
    if (!w) return;
    const QString wrapped = WrapTip(FromUtf8(tip), w->font(), TooltipWidth);
    if (wrapped != w->toolTip()) w->setToolTip(wrapped);
}

void QtControls::setHandCursor(int id) {
    if (QWidget* w = widget(id)) w->setCursor(Qt::PointingHandCursor);
}

void QtControls::place(int id, Rect where) {
    QWidget* w = widget(id);
    if (!w) return;
    w->setGeometry(where.left, where.top, where.width, where.height);
    QWidget* parent = w->parentWidget();
    if (!parent) return;
    // The pictures beside it decide again whether anything lies beneath them.
    for (QObject* child : parent->children()) {
        auto* picture = qobject_cast<QtPicture*>(child);
        if (picture && picture != w) picture->SiblingPlaced();
    }
}

Rect QtControls::placement(int id) const {
    const QWidget* w = widget(id);
    if (!w) return {};
    const QRect g = w->geometry();
    return {g.x(), g.y(), g.width(), g.height()};
}

void QtControls::addLine(int id, const std::string& line) {
    const Entry* e = find(id);
    if (!e) return;
    if (e->kind == Kind::List) {
        auto* list = static_cast<QListWidget*>(e->widget.data());
        const bool follow = AtEnd(list);
        list->addItem(FromUtf8(line));
        if (follow) list->scrollToBottom();
    } else if (e->kind == Kind::ComboBox) {
        static_cast<QComboBox*>(e->widget.data())->addItem(FromUtf8(line));
    }
}

void QtControls::deleteLine(int id, int index) {
    const Entry* e = find(id);
    if (!e || index < 0) return;
    if (e->kind == Kind::List) {
        auto* list = static_cast<QListWidget*>(e->widget.data());
        if (index >= list->count()) return;
        // Scrolled back a line at a time, the view keeps the lines it shows as one above them
        // goes; at the end it goes on following.
        QScrollBar* bar = list->verticalScrollBar();
        const bool above = list->verticalScrollMode() == QAbstractItemView::ScrollPerItem &&
                           !AtEnd(list) && index < bar->value();
        delete list->takeItem(index);
        if (above) bar->setValue(bar->value() - 1);
    } else if (e->kind == Kind::ComboBox) {
        auto* combo = static_cast<QComboBox*>(e->widget.data());
        if (index < combo->count()) combo->removeItem(index);
    }
}

void QtControls::setLineText(int id, int index, const std::string& line) {
    const Entry* e = find(id);
    if (!e || index < 0) return;
    if (e->kind == Kind::List) {
        if (QListWidgetItem* item = static_cast<QListWidget*>(e->widget.data())->item(index)) {
            item->setText(FromUtf8(line));
        }
    } else if (e->kind == Kind::ComboBox) {
        auto* combo = static_cast<QComboBox*>(e->widget.data());
        if (index >= combo->count()) return;
        const QString text = FromUtf8(line);
        combo->setItemText(index, text);
        // A longer line widens the open list rather than being cut short in it.
        QAbstractItemView* view = combo->view();
        const int needed = view->fontMetrics().horizontalAdvance(text) + kListMargin;
        if (view->minimumWidth() < needed) view->setMinimumWidth(needed);
    }
}

int QtControls::lineCount(int id) const {
    const Entry* e = find(id);
    if (!e) return 0;
    if (e->kind == Kind::List) return static_cast<QListWidget*>(e->widget.data())->count();
    if (e->kind == Kind::ComboBox) return static_cast<QComboBox*>(e->widget.data())->count();
    return 0;
}

std::string QtControls::line(int id, int index) const {
    const Entry* e = find(id);
    if (!e || index < 0) return {};
    if (e->kind == Kind::List) {
        const QListWidgetItem* item = static_cast<QListWidget*>(e->widget.data())->item(index);
        return item ? ToUtf8(item->text()) : std::string();
    }
    if (e->kind == Kind::ComboBox) {
        auto* combo = static_cast<QComboBox*>(e->widget.data());
        return index < combo->count() ? ToUtf8(combo->itemText(index)) : std::string();
    }
    return {};
}

void QtControls::setRange(int id, int low, int high) {
    const Entry* e = find(id);
    if (e && e->kind == Kind::Progress) {
        static_cast<QProgressBar*>(e->widget.data())->setRange(low, high);
    }
}

void QtControls::setProgress(int id, int position) {
    const Entry* e = find(id);
    if (!e || e->kind != Kind::Progress) return;
    auto* bar = static_cast<QProgressBar*>(e->widget.data());
    // A progress bar holds its position inside its range, as the tool's bar always has.
    bar->setValue(std::clamp(position, bar->minimum(), bar->maximum()));
}

int QtControls::progress(int id) const {
    const Entry* e = find(id);
    return e && e->kind == Kind::Progress ? static_cast<QProgressBar*>(e->widget.data())->value()
                                          : 0;
}

Rect QtControls::windowRect() const {
    return {m_window.x(), m_window.y(), m_window.width(), m_window.height()};
}

void QtControls::setWindowRect(Rect where) {
    m_window.move(where.left, where.top);
    m_window.setFixedSize(std::max(where.width, 1), std::max(where.height, 1));
}

void QtControls::setTitle(const std::string& title) {
    m_window.setWindowTitle(FromUtf8(title));
}

std::string QtControls::title() const {
    return ToUtf8(m_window.windowTitle());
}

void QtControls::showWindow(bool shown) {
    if (shown) {
        m_window.rearm();
        m_window.show();
    } else {
        m_window.hide();
    }
}

bool QtControls::windowShown() const {
    return m_window.isVisible();
}

void QtControls::endDialog(int result) {
    m_window.end(result);
}

}  // namespace vorn
