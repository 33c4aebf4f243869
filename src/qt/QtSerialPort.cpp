#include "qt/QtSerialPort.h"

#include <poll.h>
#include <unistd.h>

#include <QFileInfo>
#include <QSocketNotifier>
#include <cerrno>
#include <utility>

namespace vorn {

namespace {

class ConfiguringScope {
  public:
    explicit ConfiguringScope(bool& flag) : m_flag(flag) { m_flag = true; }
    ~ConfiguringScope() { m_flag = false; }
    ConfiguringScope(const ConfiguringScope&) = delete;
    ConfiguringScope& operator=(const ConfiguringScope&) = delete;

  private:
    bool& m_flag;
};

// How long received bytes are gathered before they are announced: the unit's bytes come one by
// one at the line rate, and frames are cut at most one per tick, so a few milliseconds change
// nothing but the number of wake-ups. A position report, the answer to the idle poll twenty
// times a second, is 21 bytes, 10.9 ms at 19200 baud: gathered for longer, it comes in one read
// instead of two. It ends on the first 20 ms mark after that, where the window's 20 ms ticks
// fall: the tick of that moment cuts the frame, as the first tick after the 12 ms would have.
constexpr auto kGather = std::chrono::milliseconds(12);
constexpr auto kGatherEndsOnMarks = std::chrono::milliseconds(20);
// While gathering, one byte held in Qt's buffer rests its read notifier; the bytes that follow
// wait in the device and are read together.
constexpr qint64 kRestingBufferSize = 1;

}  // namespace

QtSerialPort::QtSerialPort() {
    m_port.setReadBufferSize(kRestingBufferSize);
    m_pacerTimer.setSingleShot(true);
    m_pacerTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_pacerTimer, &QTimer::timeout, &m_pacerTimer, [this] { OnPacerTick(); });
    QObject::connect(&m_port, &QSerialPort::readyRead, &m_port, [this] { OnReadyRead(); });
    QObject::connect(&m_port, &QSerialPort::errorOccurred, &m_port,
                     [this](QSerialPort::SerialPortError error) { OnError(error); });
    QtWakes::Register(*this, QtWakes::Order::Port);
}

QtSerialPort::~QtSerialPort() {
    // Nothing may reach the handler while the members go away.
    QObject::disconnect(&m_port, nullptr, nullptr, nullptr);
    QObject::disconnect(&m_pacerTimer, nullptr, nullptr, nullptr);
    QtWakes::Unregister(*this);
    m_pacerTimer.stop();
    m_port.close();
}

bool QtSerialPort::open(const std::string& device) {
    if (m_port.isOpen()) close();
    // Bytes held back by a close belong to the device they were written to.
    m_pacer.BindTo(device);
    m_device = device;
    ConfiguringScope scope(m_configuring);
    if (device.empty()) {
        RefuseOpen(OpenFailure::NoDevice, "");
        return false;
    }
    m_port.setPortName(QString::fromStdString(device));
    // Applied by the open itself, so the line never runs at another rate.
    m_port.setBaudRate(QSerialPort::Baud19200);
    m_port.setDataBits(QSerialPort::Data8);
    m_port.setParity(QSerialPort::NoParity);
    m_port.setStopBits(QSerialPort::OneStop);
    m_port.setFlowControl(QSerialPort::NoFlowControl);
    if (!m_port.open(QIODevice::ReadWrite)) {
        const bool accessDenied = ::access(device.c_str(), R_OK | W_OK) != 0 && errno == EACCES;
        RefuseOpen(ClassifyOpenFailure(QFileInfo::exists(QString::fromStdString(device)),
                                       accessDenied, m_port.error()),
                   m_port.errorString().toStdString());
        m_port.clearError();
        return false;
    }
    m_failure = OpenFailure::None;
    m_failureDetail.clear();
    m_port.clearError();
    ++m_opens;
    m_goneAnnounced = false;
    ArmPacer();
    return true;
}

void QtSerialPort::close() {
    // The rest of a slice already handed over is kept for the next open of this device: a
    // writer that blocked would have sent it whole before the window could close the port.
    m_pacerTimer.stop();
    m_gatherEnds.reset();
    m_gatherTaken = false;
    QtWakes::Rearm();
    m_renotifyPending = false;
    if (m_port.isOpen()) m_port.close();
    m_port.clearError();
}

bool QtSerialPort::isOpen() const {
    return m_port.isOpen();
}

std::string QtSerialPort::lastOpenFailure() const {
    return OpenFailureText(m_failure, m_device, m_failureDetail);
}

void QtSerialPort::dropUnsent() {
    m_pacer.Drop();
    m_pacerTimer.stop();
}

bool QtSerialPort::setLine(int baud, int dataBits, char parity, int stopBits) {
    ConfiguringScope scope(m_configuring);
    QSerialPort::Parity qtParity = QSerialPort::NoParity;
    switch (parity) {
        case 'N':
            qtParity = QSerialPort::NoParity;
            break;
        case 'E':
            qtParity = QSerialPort::EvenParity;
            break;
        case 'O':
            qtParity = QSerialPort::OddParity;
            break;
        case 'M':
            qtParity = QSerialPort::MarkParity;
            break;
        case 'S':
            qtParity = QSerialPort::SpaceParity;
            break;
        default:
            return false;
    }
    if (dataBits < 5 || dataBits > 8 || (stopBits != 1 && stopBits != 2)) return false;
    bool ok = m_port.setBaudRate(baud);
    ok = m_port.setDataBits(static_cast<QSerialPort::DataBits>(dataBits)) && ok;
    ok = m_port.setParity(qtParity) && ok;
    ok = m_port.setStopBits(stopBits == 1 ? QSerialPort::OneStop : QSerialPort::TwoStop) && ok;
    m_port.clearError();
    return ok;
}

bool QtSerialPort::setHandshakingOff() {
    ConfiguringScope scope(m_configuring);
    bool ok = m_port.setFlowControl(QSerialPort::NoFlowControl);
    ok = m_port.setDataTerminalReady(false) && ok;
    ok = m_port.setRequestToSend(false) && ok;
    m_port.clearError();
    return ok;
}

int QtSerialPort::read(std::span<std::uint8_t> dst) {
    if (!m_port.isOpen() || dst.empty()) return 0;
    // QSerialPort::read hands over what is already buffered and never waits.
    const qint64 got =
        m_port.read(reinterpret_cast<char*>(dst.data()), static_cast<qint64>(dst.size()));
    return got > 0 ? static_cast<int>(got) : 0;
}

void QtSerialPort::writePaced(std::span<const std::uint8_t> bytes) {
    if (!m_port.isOpen() || bytes.empty()) return;
    m_pacer.Hand(bytes);
    ArmPacer();
}

void QtSerialPort::setEventHandler(std::function<void(unsigned eventBits)> handler) {
    m_handler = std::move(handler);
}

void QtSerialPort::OnReadyRead() {
    Gather();
}

// Qt rests its read notifier only when the next byte finds its buffer full, a wake-up for
// nothing; rested here, the gathering's read is the only other one. Setting the buffer's size
// for that read wakes the notifier again.
void QtSerialPort::Gather() {
    if (m_gathering || m_gatherEnds || m_gatherTaken) return;
    for (QSocketNotifier* notifier : m_port.findChildren<QSocketNotifier*>()) {
        if (notifier->type() == QSocketNotifier::Read) notifier->setEnabled(false);
    }
    m_gatherEnds =
        TickSchedule::MarkAtOrAfter(TickSchedule::Clock::now() + kGather, kGatherEndsOnMarks);
    QtWakes::Rearm();
}

void QtSerialPort::TakeDue(QtWakes::TimePoint now) {
    if (!m_gatherEnds || *m_gatherEnds > now) return;
    m_gatherEnds.reset();
    m_gatherTaken = true;
}

void QtSerialPort::ServeTaken() {
    if (!m_gatherTaken) return;
    m_gatherTaken = false;
    OnGathered();
}

void QtSerialPort::OnGathered() {
    if (!m_port.isOpen()) return;
    // What came in meanwhile is read at once, without waiting for another turn of the loop.
    // Only when something waits: a wait that finds nothing is an error to QSerialPort.
    pollfd waiting{static_cast<int>(m_port.handle()), POLLIN, 0};
    m_gathering = true;
    m_port.setReadBufferSize(0);
    if (::poll(&waiting, 1, 0) > 0) m_port.waitForReadyRead(0);
    m_gathering = false;
    // A gathering begun by a write may end with nothing come.
    if (m_port.bytesAvailable() > 0) Announce();
    m_port.setReadBufferSize(kRestingBufferSize);
}

void QtSerialPort::Announce() {
    m_renotifyPending = false;
    if (m_handler) m_handler(DataReceived);
    // One notification drains at most what the reader asks for; bytes left in Qt's buffer get
    // a notification of their own instead of waiting for the next byte from the unit.
    if (m_port.isOpen() && m_port.bytesAvailable() > 0 && !m_renotifyPending) {
        m_renotifyPending = true;
        QMetaObject::invokeMethod(
            &m_port,
            [this] {
                if (m_renotifyPending) Announce();
            },
            Qt::QueuedConnection);
    }
}

void QtSerialPort::OnError(QSerialPort::SerialPortError error) {
    if (error == QSerialPort::NoError || m_configuring || !m_port.isOpen()) return;
    const bool nodePresent = QFileInfo::exists(QString::fromStdString(m_device));
    if (MeaningOf(PortErrorOf(error), nodePresent) == PortErrorMeaning::Transient) {
        if (m_handler) m_handler(LineError);
        return;
    }
    // A dead port keeps reporting; the window hears it once. Queued, so that QSerialPort is
    // done with the error before the window closes the port from its handler.
    if (m_goneAnnounced) return;
    m_goneAnnounced = true;
    QMetaObject::invokeMethod(
        &m_port,
        [this, open = m_opens] {
            if (open == m_opens && m_port.isOpen() && m_handler) m_handler(DeviceGone);
        },
        Qt::QueuedConnection);
}

void QtSerialPort::ArmPacer() {
    if (m_pacerTimer.isActive()) return;
    if (const auto wait = m_pacer.TimerWait()) m_pacerTimer.start(*wait);
}

void QtSerialPort::OnPacerTick() {
    if (!m_port.isOpen()) return;
    if (const auto byte = m_pacer.DueByte()) {
        const char c = static_cast<char>(*byte);
        // Handed to the kernel at once, and the gap is measured from that moment. Straight to the
        // device, since Qt's own write path switches its write notifier on and off for every
        // byte, each switch a wake-up of the event loop. While Qt still holds a byte, and when
        // the device does not take this one, it goes through Qt, which keeps the order, sends it
        // when the device takes it, or reports the error.
        if (m_port.bytesToWrite() > 0 || ::write(static_cast<int>(m_port.handle()), &c, 1) != 1) {
            m_port.write(&c, 1);
            m_port.flush();
        }
        m_pacer.Wrote();
        // The unit answers what it is sent: its answer is gathered from the moment the byte
        // left, so the answer's first byte wakes nothing of its own.
        Gather();
    }
    ArmPacer();
}

void QtSerialPort::RefuseOpen(OpenFailure failure, std::string detail) {
    m_failure = failure;
    m_failureDetail = std::move(detail);
    m_pacer.Drop();
}

PortError QtSerialPort::PortErrorOf(QSerialPort::SerialPortError error) {
    switch (error) {
        case QSerialPort::ResourceError:
            return PortError::Resource;
        case QSerialPort::DeviceNotFoundError:
            return PortError::NotFound;
        case QSerialPort::ReadError:
            return PortError::Read;
        case QSerialPort::WriteError:
            return PortError::Write;
        default:
            return PortError::Other;
    }
}

OpenFailure QtSerialPort::ClassifyOpenFailure(bool deviceExists, bool accessDenied,
                                              QSerialPort::SerialPortError error) {
    if (!deviceExists) return OpenFailure::NoDevice;
    if (accessDenied) return OpenFailure::PermissionDenied;
    switch (error) {
        // QSerialPort reports a device locked by another opener as a permission error.
        case QSerialPort::PermissionError:
            return OpenFailure::InUse;
        case QSerialPort::DeviceNotFoundError:
            return OpenFailure::NoDevice;
        default:
            return OpenFailure::Other;
    }
}

}  // namespace vorn
