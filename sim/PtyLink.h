#pragma once

#include <string>

namespace vorn::sim {

// The simulated cable: a pseudo-terminal whose slave device is reached through a symbolic link
// (the "COM port" the tool opens). The simulator keeps a slave descriptor of its own, so the
// tool may close and reopen the port without the line going down.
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
    const std::string& SlaveName() const { return m_slaveName; }
    const std::string& LinkPath() const { return m_linkPath; }

  private:
    bool MakeLink(std::string& error);

    std::string m_linkPath;
    std::string m_slaveName;
    int m_master = -1;
    int m_slaveHold = -1;
};

}  // namespace vorn::sim
