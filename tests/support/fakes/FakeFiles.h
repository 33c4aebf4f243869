/*
 * Serves reads and writes from a map of path to bytes, so code using IFiles runs without a disk.
 * Tests fill it with put and mark paths as failing; read and write check those marks before they
 * touch the contents. Paths are compared as plain strings, so two spellings of one path are two
 * files.
 */
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "seams/IFiles.h"

namespace vorn {

// Files in memory. A path listed with failWrite() refuses every write and keeps what it held;
// failRead() makes a present file unreadable.
class FakeFiles : public IFiles {
  public:
    ReadResult read(const std::string& path, std::size_t maxBytes) override {
        ReadResult result;
        const auto it = m_files.find(path);
        // A missing file and an unreadable one give the same failure.
        if (it == m_files.end() || m_unreadable.count(path) != 0) {
            result.failure = FileFailure::CannotRead;
            result.error = FileFailureText(result.failure, path, {});
            return result;
        }
        result.ok = true;
        // With maxBytes 4, a file of 6 bytes succeeds with its first 4 and truncated set; a file
        // of exactly 4 is not truncated.
        result.truncated = it->second.size() > maxBytes;
        const std::size_t n = result.truncated ? maxBytes : it->second.size();
        result.bytes.assign(it->second.begin(),
                            it->second.begin() + static_cast<std::ptrdiff_t>(n));
        return result;
    }
    WriteResult write(const std::string& path, const std::vector<std::uint8_t>& bytes) override {
        // Recorded before the refusal check, so failed attempts are listed too.
        m_writes.push_back(path);
        if (m_unwritable.count(path) != 0) {
            return {false, FileFailure::CannotWrite,
                    FileFailureText(FileFailure::CannotWrite, path, {})};
        }
        m_files[path] = bytes;
        return {true, FileFailure::None, {}};
    }

    // Bypasses the failure marks and is not listed in writes(), so test setup does not mix with
    // the writes under test.
    void put(const std::string& path, std::vector<std::uint8_t> bytes) {
        m_files[path] = std::move(bytes);
    }
    void put(const std::string& path, const std::string& text) {
        m_files[path] = std::vector<std::uint8_t>(text.begin(), text.end());
    }
    // A mark lasts as long as the object, and it affects writes only: the path can still be read.
    void failWrite(const std::string& path) { m_unwritable.insert(path); }
    void failRead(const std::string& path) { m_unreadable.insert(path); }

    bool has(const std::string& path) const { return m_files.count(path) != 0; }
    const std::vector<std::uint8_t>& bytes(const std::string& path) const {
        // at() throws std::out_of_range for a path that holds no file; has() tells beforehand.
        return m_files.at(path);
    }
    std::string text(const std::string& path) const {
        const auto& b = m_files.at(path);
        return std::string(b.begin(), b.end());
    }
    // Every path a write was attempted on, in order.
    const std::vector<std::string>& writes() const { return m_writes; }

  private:
    std::map<std::string, std::vector<std::uint8_t>> m_files;
    std::set<std::string> m_unwritable;
    std::set<std::string> m_unreadable;
    std::vector<std::string> m_writes;
};

}  // namespace vorn
