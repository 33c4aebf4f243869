#include "Operator.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <algorithm>

#include "platform/qt/QtControls.h"
#include "platform/qt/QtWindowHost.h"
#include "platform/qt/QtWindowSystem.h"

namespace vorn::test {

Operator::Operator(QtWindowSystem& windows) {
    windows.setModalObserver([this](QtWindowHost& host) {
        m_entryWindow = &host.window();
        m_entryControls = &host.controls();
    });
    connect(&m_look, &QTimer::timeout, this, [this] { Look(); });
    m_look.start(20);
}

void Operator::Look() {
    if (m_acting) return;
    QWidget* active = QApplication::activeModalWidget();
    if (!active && m_entryWindow && m_entryWindow->isVisible()) {
        // Open but not modal: the main window would take clicks meanwhile.
        m_acting = true;
        m_surprises.push_back("a Parameter Setup that is not modal");
        QTest::keyClick(m_entryWindow.data(), Qt::Key_Escape);
        m_acting = false;
        return;
    }
    if (!active || !active->isVisible()) return;
    m_acting = true;
    if (auto* box = qobject_cast<QMessageBox*>(active)) {
        m_boxes.push_back(box->text().toStdString());
        QAbstractButton* ok = box->button(QMessageBox::Ok);
        if (!ok) {
            m_surprises.push_back("a box without OK: " + m_boxes.back());
            ok = box->button(QMessageBox::No);
            if (!ok) ok = box->button(QMessageBox::Cancel);
        }
        if (ok) QTest::mouseClick(ok, Qt::LeftButton);
    } else if (m_entryWindow && active == m_entryWindow.data()) {
        if (m_entry) {
            const Entry entry = std::move(m_entry);
            m_entry = nullptr;
            entry(*m_entryControls);
        } else {
            m_surprises.push_back("a Parameter Setup nobody asked for");
            QTest::keyClick(active, Qt::Key_Escape);
        }
    }
    m_acting = false;
}

int Operator::BoxCount(const std::string& text) const {
    return static_cast<int>(std::count(m_boxes.begin(), m_boxes.end(), text));
}

std::string Operator::Seen() const {
    std::string seen = "boxes seen:";
    for (const std::string& b : m_boxes) seen += " \"" + b + "\"";
    for (const std::string& s : m_surprises) seen += "; " + s;
    return seen;
}

void Click(QWidget* control) {
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(control->isVisible()) << "hidden: " << control->objectName().toStdString();
    ASSERT_TRUE(control->isEnabled());
    QWidget* window = control->window();
    const QRect where(control->mapTo(window, QPoint(0, 0)), control->size());
    ASSERT_TRUE(window->rect().contains(where))
        << "outside the window's visible area: control at " << where.x() << "," << where.y()
        << " size " << where.width() << "x" << where.height() << ", window " << window->width()
        << "x" << window->height();
    QTest::mouseClick(control, Qt::LeftButton);
}

void Type(QWidget* edit, const QString& text) {
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(edit->isVisible());
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
}

}  // namespace vorn::test
