#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "seams/IWindowLogic.h"

namespace vorn {

// The key pre-translation of one window: every key-down aimed at any widget of the window goes
// to the logic's PreTranslateKeyDown before the widget sees it. A swallowed key stops there; an
// Esc that is not swallowed becomes the cancel command and an Enter the OK command, as a
// dialog's keyboard interface does; other keys go on to the widget.
class QtKeyFilter : public QObject {
    Q_OBJECT
  public:
    QtKeyFilter(QWidget& window, IWindowLogic& logic);
    ~QtKeyFilter() override;

    static Key MapKey(int qtKey);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Watch(QObject* object);

    QWidget& m_window;
    IWindowLogic& m_logic;
    // A key a child ignores is offered to its parent as the same event, one parent at a time;
    // it is one key-down. A new key-down may come in an event at the same address (Qt makes them
    // on the stack), so the event is known by its address, its key, its time stamp and the
    // receiver, which for a step of the same key-down is the last receiver's parent, never the
    // last receiver itself.
    const QEvent* m_lastEvent = nullptr;
    int m_lastKey = 0;
    unsigned long m_lastTimestamp = 0;
    QPointer<QWidget> m_lastReceiver;
};

}  // namespace vorn
