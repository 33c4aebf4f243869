#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace vorn {

// vorn-sim on a link in a fresh temporary folder, as the unit the screenshots are taken of. The
// folder also holds the tool's remembered port, so a run leaves nothing behind.
class SimulatedUnit {
  public:
    static constexpr int kPortNumber = 5;

    SimulatedUnit(QString simPath, int unitType);
    ~SimulatedUnit();
    SimulatedUnit(const SimulatedUnit&) = delete;
    SimulatedUnit& operator=(const SimulatedUnit&) = delete;

    // Starts the simulator and waits until its link exists; false with Error() set otherwise.
    bool Start();
    void Stop();

    const QString& Error() const { return m_error; }
    // The tool's --device-format for the link: port kPortNumber opens it.
    QString DeviceFormat() const { return m_folder.path() + QStringLiteral("/COM%d"); }
    QString RememberedPortFile() const { return m_folder.path() + QStringLiteral("/init.cfg"); }

  private:
    QString m_simPath;
    int m_unitType;
    QTemporaryDir m_folder;
    QProcess m_process;
    QString m_error;
};

}  // namespace vorn
