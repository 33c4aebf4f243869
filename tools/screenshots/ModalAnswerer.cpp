/*
 * Polls for the active modal window from a 20 ms timer, which also fires inside the event loop
 * that window runs while its opener waits. The observer notes the tool's own dialogs as they are
 * reported, and Look compares the active window with the last one to decide whether it has
 * controls to pass on. The window then goes to the pending action or, without one, to
 * AnswerSafely.
 */
#include "ModalAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <algorithm>

#include "config/ParamDlgIds.h"
#include "platform/IWindowLogic.h"
#include "platform/qt/QtControls.h"
#include "platform/qt/QtWindowHost.h"
#include "platform/qt/QtWindowSystem.h"

namespace vorn {

namespace {
// Looks a window must have been on screen before it is acted on.
constexpr int kSettleLooks = 3;
}  // namespace

ModalAnswerer::ModalAnswerer(QtWindowSystem& windows) {
    windows.setModalObserver([this](QtWindowHost& host) {
        m_dialogWindow = &host.window();
        m_dialogControls = &host.controls();
    });
    connect(&m_look, &QTimer::timeout, this, [this] { Look(); });
    m_look.start(20);
}

bool ModalAnswerer::Seen(const std::string& box) const {
    return std::find(m_boxes.begin(), m_boxes.end(), box) != m_boxes.end();
}

void ModalAnswerer::Look() {
    // A click or an action may run an event loop in which the timer fires again; that look ends
    // here.
    if (m_acting) return;
    QWidget* active = QApplication::activeModalWidget();
    if (!active || !active->isVisible()) return;
    // A new window restarts the count, and a box's text is recorded at this first look, so Seen
    // can be true before the box is answered.
    if (active != m_watched) {
        m_watched = active;
        m_looks = 0;
        if (auto* box = qobject_cast<QMessageBox*>(active)) {
            m_boxes.push_back(box->text().toStdString());
        }
    }
    // Looks one and two return, the third goes on. The count is not reset afterwards, so an
    // unfinished action is called again at the next look.
    if (++m_looks < kSettleLooks) return;
    // The QPointer turns null when the window is destroyed, which keeps the plain controls pointer
    // from being used after that.
    QtControls* dialog =
        m_dialogWindow && active == m_dialogWindow.data() ? m_dialogControls : nullptr;
    m_acting = true;
    if (m_action) {
        // The action may press a button that ends the window's run; keep it until it is done.
        Action action = m_action;
        if (action(active, dialog)) m_action = nullptr;
    } else {
        AnswerSafely(active, dialog);
    }
    m_acting = false;
}

void ModalAnswerer::AnswerSafely(QWidget* window, QtControls* dialog) {
    if (auto* box = qobject_cast<QMessageBox*>(window)) {
        // The order decides: a box with Yes and No gets No, one with OK and Cancel gets OK.
        for (const QMessageBox::StandardButton b :
             {QMessageBox::Ok, QMessageBox::No, QMessageBox::Cancel}) {
            if (QAbstractButton* button = box->button(b)) {
                button->click();
                return;
            }
        }
        box->reject();
    } else if (dialog) {
        // Parameter Setup has Cancel; the About box only its OK.
        for (const int id : {param_ids::BtnCancel, kIdOk}) {
            // The cast gives null for a null widget or one that is no button, and the loop tries
            // the next id.
            if (auto* button = qobject_cast<QAbstractButton*>(dialog->widget(id))) {
                button->click();
                return;
            }
        }
    }
}

}  // namespace vorn
