/*
 * Watches for modal windows with a repeating timer and answers them while the code that opened
 * them is still blocked. Look finds the active modal window, lets it settle and posts Act, which
 * runs an unfinished action for that window, else the expected one if its kind fits, else the safe
 * answer. An action moves from m_expected to m_working as it starts and stays there until it
 * returns true or its window closes. m_acting lists windows with an Act posted or running, so that
 * later looks do not post a second one.
 */
#include "ModalAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <algorithm>

#include "app/ParamDlgIds.h"
#include "qt/QtControls.h"
#include "qt/QtWindowHost.h"
#include "qt/QtWindowSystem.h"
#include "seams/IWindowLogic.h"

namespace vorn::test {

namespace {

// A QPointer turns null when its widget is destroyed, so a window that is gone counts as not
// visible.
bool Visible(const QPointer<QWidget>& window) {
    return window && window->isVisible();
}

bool Fits(ModalAnswerer::Kind kind, const Modal& modal) {
    switch (kind) {
        case ModalAnswerer::Kind::Box:
            return modal.box != nullptr;
        case ModalAnswerer::Kind::Dialog:
            return modal.dialog != nullptr;
        case ModalAnswerer::Kind::Any:
            return true;
    }
    return false;
}

std::string TitleOf(const QWidget* window) {
    const std::string title = window->windowTitle().toStdString();
    return title.empty() ? std::string("a window without a title") : "\"" + title + "\"";
}

}  // namespace

ModalAnswerer::ModalAnswerer(QtWindowSystem& windows, Options options) : m_options(options) {
    // Either may go first: a window system that outlives the answerer tells nobody.
    windows.setModalObserver([answerer = QPointer<ModalAnswerer>(this)](QtWindowHost& host) {
        if (answerer) answerer->m_toolWindows.push_back({&host.window(), &host.controls()});
    });
    connect(&m_look, &QTimer::timeout, this, [this] { Look(); });
    m_look.start(m_options.lookEvery);
}

// Replaces only an action that has not started; one already moved to m_working carries on.
void ModalAnswerer::Expect(Kind kind, Action action) {
    m_expected = Expected{kind, std::move(action)};
}

bool ModalAnswerer::Pending() const {
    // Only visible windows count, so an action that never returned true stops being pending once
    // its window closes.
    return m_expected.has_value() ||
           std::any_of(m_working.begin(), m_working.end(),
                       [](const Working& w) { return Visible(w.window); });
}

// Compares whole texts, and finds nothing when recordBoxes is off.
int ModalAnswerer::BoxCount(const std::string& text) const {
    return static_cast<int>(std::count(m_boxes.begin(), m_boxes.end(), text));
}

std::string ModalAnswerer::Describe() const {
    std::string seen = "boxes seen:";
    for (const std::string& b : m_boxes) seen += " \"" + b + "\"";
    for (const std::string& s : m_surprises) seen += "; " + s;
    return seen;
}

// Both box and dialog stay null for a modal window that is neither, such as a file dialog; only
// Kind::Any fits that one.
Modal ModalAnswerer::ModalOf(QWidget* window) const {
    Modal modal{window, qobject_cast<QMessageBox*>(window), nullptr};
    for (const ToolWindow& w : m_toolWindows) {
        if (w.window == window) modal.dialog = w.controls;
    }
    return modal;
}

bool ModalAnswerer::Busy(QWidget* window) const {
    return std::any_of(m_acting.begin(), m_acting.end(),
                       [window](const QPointer<QWidget>& w) { return w == window; });
}

void ModalAnswerer::Look() {
    std::erase_if(m_toolWindows, [](const ToolWindow& w) { return !w.window; });
    QWidget* active = QApplication::activeModalWidget();
    if (!active || !active->isVisible()) {
        NotModal();
        return;
    }
    // m_watched turns null when its window is destroyed, so a new window at the same address still
    // counts as new.
    if (active != m_watched) {
        m_watched = active;
        m_looks = 0;
        auto* box = qobject_cast<QMessageBox*>(active);
        // Noted on the first look, before the window has settled, so a box that closes early is
        // still on record.
        if (box && m_options.recordBoxes) m_boxes.push_back(box->text().toStdString());
    }
    // The first look already counts as 1: settleLooks 1 acts at once, while 3 with looks 20 ms
    // apart acts about 40 ms after the first.
    if (++m_looks < m_options.settleLooks || Busy(active)) return;
    // From a posted call, not from inside this timeout: Qt holds a timer's next timeout back
    // while one is being delivered, and an action that opens another modal window must still
    // have it looked at.
    m_acting.push_back(active);
    QMetaObject::invokeMethod(
        this, [this, window = QPointer<QWidget>(active)] { Act(window); }, Qt::QueuedConnection);
}

void ModalAnswerer::Act(QPointer<QWidget> window) {
    // The call was posted, so by now the window may have closed or another modal window may cover
    // it; then only its m_acting entry is cleared, and a later look can try again.
    if (Visible(window) && window == QApplication::activeModalWidget()) {
        const Modal modal = ModalOf(window);
        Action action;
        std::erase_if(m_working, [](const Working& w) { return !Visible(w.window); });
        const auto working = std::find_if(m_working.begin(), m_working.end(),
                                          [&](const Working& w) { return w.window == window; });
        // An action that returned false comes before a newly expected one, which keeps waiting for
        // another window.
        if (working != m_working.end()) {
            action = std::move(working->action);
            m_working.erase(working);
        } else if (m_expected && Fits(m_expected->kind, modal)) {
            action = std::move(m_expected->action);
            // Cleared before the action runs, so that the action can itself call Expect for a
            // window it is about to open.
            m_expected.reset();
        }
        if (action) {
            // Listed while it works, so Pending() holds until it is done with the window.
            m_working.push_back({window, action});
            // The action may open another modal window and block here while Look and Act serve
            // that one. m_working can change meanwhile, so the entry is looked up again by window
            // and no iterator is kept across the call.
            const bool done = action(modal);
            std::erase_if(m_working, [&](const Working& w) { return w.window == window; });
            // Kept for the next look only while the window is still up; a window the action closed
            // needs no further call, whatever it returned.
            if (!done && Visible(window)) m_working.push_back({window, std::move(action)});
        } else {
            // A box that has an OK is answered without a surprise, even if no action was expected
            // for it.
            if (modal.box && !modal.box->button(QMessageBox::Ok)) {
                m_surprises.push_back("a box without OK: \"" + modal.box->text().toStdString() +
                                      "\"");
            } else if (!modal.box) {
                m_surprises.push_back("a window nobody asked for: " + TitleOf(window));
            }
            AnswerSafely(modal);
        }
    }
    // Lets later looks act on this window again, and drops entries whose window was destroyed
    // meanwhile.
    std::erase_if(m_acting, [&](const QPointer<QWidget>& w) { return !w || w == window; });
}

void ModalAnswerer::NotModal() {
    for (const ToolWindow& w : m_toolWindows) {
        if (!Visible(w.window)) continue;
        // Open but not modal: the main window would take clicks meanwhile.
        m_surprises.push_back("a window on screen that is not modal: " + TitleOf(w.window));
        AnswerSafely(Modal{w.window, nullptr, w.controls});
    }
}

void ModalAnswerer::AnswerSafely(const Modal& modal) {
    if (modal.box) {
        // The order matters where a box has several of these: OK wins over Cancel, and a Yes/No
        // question gets No. A box with none of them is rejected.
        for (const QMessageBox::StandardButton b :
             {QMessageBox::Ok, QMessageBox::No, QMessageBox::Cancel}) {
            if (QAbstractButton* button = modal.box->button(b)) {
                button->click();
                return;
            }
        }
        modal.box->reject();
    } else if (modal.dialog) {
        // Parameter Setup has Cancel; the About box only its OK.
        for (const int id : {param_ids::BtnCancel, kIdOk}) {
            // The cast gives null for a control that is missing or is no button, and the next id
            // is tried.
            if (auto* button = qobject_cast<QAbstractButton*>(modal.dialog->widget(id))) {
                button->click();
                return;
            }
        }
    }
}

}  // namespace vorn::test
