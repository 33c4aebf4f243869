#include "platform/qt/QtFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace vorn {

IFiles::ReadResult QtFiles::read(const std::string& path, std::size_t maxBytes) {
    ReadResult result;
    const QString name = QString::fromStdString(path);
    if (QFileInfo(name).isDir()) {
        result.error = "Cannot open " + path + ": it is a folder";
        return result;
    }
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = "Cannot open " + path + " (" + file.errorString().toStdString() + ")";
        return result;
    }
    // One byte beyond the limit tells a file that is longer from one that fits exactly.
    const QByteArray data = file.read(static_cast<qint64>(maxBytes) + 1);
    if (file.error() != QFileDevice::NoError) {
        result.error = "Cannot read " + path + " (" + file.errorString().toStdString() + ")";
        return result;
    }
    result.ok = true;
    result.truncated = static_cast<std::size_t>(data.size()) > maxBytes;
    const auto n = result.truncated ? maxBytes : static_cast<std::size_t>(data.size());
    result.bytes.assign(data.constData(), data.constData() + n);
    return result;
}

IFiles::WriteResult QtFiles::write(const std::string& path,
                                   const std::vector<std::uint8_t>& bytes) {
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) {
        return {false, "Cannot write " + path + " (" + file.errorString().toStdString() + ")"};
    }
    const auto size = static_cast<qint64>(bytes.size());
    if (file.write(reinterpret_cast<const char*>(bytes.data()), size) != size) {
        const std::string reason = file.errorString().toStdString();
        file.cancelWriting();
        return {false, "Cannot write " + path + " (" + reason + ")"};
    }
    if (!file.commit()) {
        return {false, "Cannot write " + path + " (" + file.errorString().toStdString() + ")"};
    }
    return {true, {}};
}

}  // namespace vorn
