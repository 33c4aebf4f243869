/*
 * Runs the simulator as a child process for as long as the object lives: Start launches it with
 * its link and log in the temporary folder and blocks until the link appears, and Stop, which the
 * destructor also calls, ends it.
 */
#include "SimulatedUnit.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>
#include <utility>

namespace vorn {

SimulatedUnit::SimulatedUnit(QString simPath, int unitType)
    : m_simPath(std::move(simPath)), m_unitType(unitType) {}

SimulatedUnit::~SimulatedUnit() {
    // Runs before the members are destroyed, so the process has been told to end before m_folder
    // removes the directory holding its link and log.
    Stop();
}

bool SimulatedUnit::Start() {
    // The folder was created during construction, which has no way to report failure, so it is
    // checked here.
    if (!m_folder.isValid()) {
        m_error = QStringLiteral("no temporary folder: ") + m_folder.errorString();
        return false;
    }
    // With kPortNumber 5 this ends in /COM5, the path DeviceFormat() yields for port 5; the two
    // must stay in step.
    const QString link = m_folder.path() + QStringLiteral("/COM%1").arg(kPortNumber);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.start(m_simPath, {QStringLiteral("--link"), link, QStringLiteral("--log"),
                                m_folder.path() + QStringLiteral("/vorn-sim.log"),
                                QStringLiteral("--unit-type"), QString::number(m_unitType)});
    if (!m_process.waitForStarted(5000)) {
        m_error = m_simPath + QStringLiteral(": ") + m_process.errorString();
        return false;
    }
    // The simulator makes the link once its pseudo-terminal is open.
    const QDeadlineTimer deadline(5000);
    while (!QFileInfo::exists(link)) {
        if (deadline.hasExpired() || m_process.state() != QProcess::Running) {
            m_error = QStringLiteral("vorn-sim made no link at ") + link;
            Stop();
            return false;
        }
        QThread::msleep(10);
    }
    return true;
}

void SimulatedUnit::Stop() {
    // Makes repeated calls harmless, including the destructor's after an earlier Stop or a failed
    // Start.
    if (m_process.state() == QProcess::NotRunning) return;
    m_process.terminate();
    // A polite request comes first; the forced kill follows after 5 s, so this can block for about
    // 7 s.
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
}

}  // namespace vorn
