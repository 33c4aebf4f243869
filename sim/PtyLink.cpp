#include "PtyLink.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace vorn::sim {

namespace {

std::string ReadLink(const std::string& path) {
    std::vector<char> target(4096);
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size() - 1);
    return n < 0 ? std::string() : std::string(target.data(), static_cast<std::size_t>(n));
}

}  // namespace

PtyLink::PtyLink(std::string linkPath) : m_linkPath(std::move(linkPath)) {}

PtyLink::~PtyLink() {
    Unplug();
}

bool PtyLink::Plug(std::string& error) {
    Unplug();
    m_master = posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0) {
        error = std::string("cannot open a pseudo-terminal: ") + std::strerror(errno);
        Unplug();
        return false;
    }
    fcntl(m_master, F_SETFD, FD_CLOEXEC);
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
    const char* name = ptsname(m_master);
    m_slaveName = name ? name : "";
    m_slaveHold = m_slaveName.empty()
                      ? -1
                      : ::open(m_slaveName.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_slaveHold < 0) {
        error = "cannot open the slave device " + m_slaveName + ": " + std::strerror(errno);
        Unplug();
        return false;
    }
    termios settings{};
    if (tcgetattr(m_slaveHold, &settings) == 0) {
        cfmakeraw(&settings);
        cfsetispeed(&settings, B19200);
        cfsetospeed(&settings, B19200);
        settings.c_cflag |= CLOCAL | CREAD;
        tcsetattr(m_slaveHold, TCSANOW, &settings);
    }
    // Watched only after our own descriptor is open: every close seen is someone else's.
    m_closeWatch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_closeWatch < 0 || inotify_add_watch(m_closeWatch, m_slaveName.c_str(),
                                              IN_CLOSE_WRITE | IN_CLOSE_NOWRITE) < 0) {
        error = "cannot watch the slave device " + m_slaveName + ": " + std::strerror(errno);
        Unplug();
        return false;
    }
    if (!MakeLink(error)) {
        Unplug();
        return false;
    }
    return true;
}

bool PtyLink::MakeLink(std::string& error) {
    const std::filesystem::path link(m_linkPath);
    std::error_code ec;
    if (link.has_parent_path()) std::filesystem::create_directories(link.parent_path(), ec);
    struct stat info {};
    if (::lstat(m_linkPath.c_str(), &info) == 0 && !S_ISLNK(info.st_mode)) {
        error = m_linkPath + " exists and is not a link; not replacing it";
        return false;
    }
    // Made beside the target name and renamed over it, so the link is never missing or
    // half-made for a tool that opens it meanwhile.
    const std::string temporary = m_linkPath + ".new." + std::to_string(::getpid());
    ::unlink(temporary.c_str());
    if (::symlink(m_slaveName.c_str(), temporary.c_str()) != 0 ||
        ::rename(temporary.c_str(), m_linkPath.c_str()) != 0) {
        error = "cannot link " + m_linkPath + " to " + m_slaveName + ": " + std::strerror(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

void PtyLink::ReleaseAfterClose() {
    alignas(inotify_event) char events[1024];
    bool closed = false;
    while (::read(m_closeWatch, events, sizeof events) > 0) closed = true;
    // While a port holds the lock nobody else can open the device, so a close is that port's.
    if (closed && m_slaveHold >= 0) ::ioctl(m_slaveHold, TIOCNXCL);
}

void PtyLink::Unplug() {
    // Only our own link goes: another simulator may have taken the path over.
    if (!m_slaveName.empty() && ReadLink(m_linkPath) == m_slaveName) ::unlink(m_linkPath.c_str());
    // Gone before our own descriptor closes, so that close is not reported.
    if (m_closeWatch >= 0) ::close(m_closeWatch);
    m_closeWatch = -1;
    if (m_slaveHold >= 0) ::close(m_slaveHold);
    if (m_master >= 0) ::close(m_master);
    m_slaveHold = -1;
    m_master = -1;
    m_slaveName.clear();
}

}  // namespace vorn::sim
