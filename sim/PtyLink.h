#pragma once

#include <string>

namespace vorn::sim {

// The simulated cable: a pseudo-terminal whose slave device is reached through a symbolic link
// (the "COM port" the tool opens). The simulator keeps a slave descriptor of its own, so the
// tool may close and reopen the port without the line going down.
//
// A port opened exclusively (TIOCEXCL, as QSerialPort does) by a tool that then dies without
// releasing it stays locked while any descriptor of the pseudo-terminal is open, ours included,
// so no tool could open it again. A serial adapter forgets the lock with its last close; the
// link watches the slave device for closes and releases the lock when the tool's port closes.
class PtyLink {
  public:
    explicit PtyLink(std::string linkPath);
    ~PtyLink();
    PtyLink(const PtyLink&) = delete;
    PtyLink& operator=(const PtyLink&) = delete;

    // A fresh pseudo-terminal, raw at 19200 8N1, and the link pointing at it (a stale link is
    // replaced; anything else at the path is left alone and refused).
    bool Plug(std::string& error);
    // Closes both ends (the tool's port sees a hang-up) and removes the link if it is ours.
    void Unplug();

    bool IsPlugged() const { return m_master >= 0; }
    int MasterFd() const { return m_master; }
    // Readable when a descriptor of the slave device was closed; -1 when unplugged.
    int CloseWatchFd() const { return m_closeWatch; }
    // After CloseWatchFd() was readable: takes the events and releases an exclusive lock.
    void ReleaseAfterClose();
    const std::string& SlaveName() const { return m_slaveName; }
    const std::string& LinkPath() const { return m_linkPath; }

  private:
    bool MakeLink(std::string& error);

    std::string m_linkPath;
    std::string m_slaveName;
    int m_master = -1;
    int m_slaveHold = -1;
    int m_closeWatch = -1;
};

}  // namespace vorn::sim
