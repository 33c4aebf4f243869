#include "qt/QtFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <cstring>

namespace vorn {
namespace {

IFiles::ReadResult ReadFailed(FileFailure failure, const std::string& path,
                              const std::string& detail = {}) {
    IFiles::ReadResult result;
    result.failure = failure;
    result.error = FileFailureText(failure, path, detail);
    return result;
}

IFiles::WriteResult WriteFailed(const std::string& path, const QString& detail) {
    return {false, FileFailure::CannotWrite,
            FileFailureText(FileFailure::CannotWrite, path, detail.toStdString())};
}

}  // namespace

IFiles::ReadResult QtFiles::read(const std::string& path, std::size_t maxBytes) {
    // Opened without waiting, so a pipe without a writer cannot hold the window; what it is, is
    // asked of the opened file, not of the name, which may change meanwhile.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return ReadFailed(FileFailure::CannotOpen, path, std::strerror(errno));
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return ReadFailed(S_ISDIR(status.st_mode) ? FileFailure::IsFolder : FileFailure::NotAFile,
                          path);
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return ReadFailed(FileFailure::CannotOpen, path, file.errorString().toStdString());
    }
    // One byte beyond the limit tells a file that is longer from one that fits exactly.
    const QByteArray data = file.read(static_cast<qint64>(maxBytes) + 1);
    if (file.error() != QFileDevice::NoError) {
        return ReadFailed(FileFailure::CannotRead, path, file.errorString().toStdString());
    }
    ReadResult result;
    result.ok = true;
    result.truncated = static_cast<std::size_t>(data.size()) > maxBytes;
    const auto n = result.truncated ? maxBytes : static_cast<std::size_t>(data.size());
    result.bytes.assign(data.constData(), data.constData() + n);
    return result;
}

IFiles::WriteResult QtFiles::write(const std::string& path,
                                   const std::vector<std::uint8_t>& bytes) {
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) return WriteFailed(path, file.errorString());
    const auto size = static_cast<qint64>(bytes.size());
    // A file smaller than the write buffer reaches the disk only when flushed, and commit()
    // renames the temporary file over the target even when that flush failed half-way: the
    // flush is made and looked at here.
    if (file.write(reinterpret_cast<const char*>(bytes.data()), size) != size || !file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return WriteFailed(path, reason);
    }
    if (!file.commit()) return WriteFailed(path, file.errorString());
    return {true, FileFailure::None, {}};
}

}  // namespace vorn
