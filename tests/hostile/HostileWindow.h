#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "HostileFiles.h"
#include "MainWindowHarness.h"
#include "qt/QtFiles.h"

namespace vorn::test {

// The main window on fakes for its controls, dialogs and port, and on QtFiles with real files in
// the harness's temporary folder.
class HostileWindow : public MainWindowHarness {
  protected:
    void SetUp() override {
        MainWindowHarness::SetUp();
        windowFiles = &m_realFiles;
        folder.emplace(dir);
    }

    std::vector<std::string> boxTexts() const {
        std::vector<std::string> texts;
        for (const auto& box : dialogs.boxes()) texts.push_back(box.text);
        return texts;
    }

    std::optional<HostileFolder> folder;

  private:
    QtFiles m_realFiles;
};

// A row of a hostile file table: what the file is, made in the folder, and what it must give.
template <typename Result>
struct HostileRow {
    std::string name;
    std::function<std::string(HostileFolder&)> make;
    Result result;
    const Unreadable* unreadable = nullptr;  // a kind that root may be unable to produce
};

// A row whose file is a long text, made when the row runs.
template <typename Result>
HostileRow<Result> LongFileRow(std::string name, std::string file, LongText text, Result result) {
    return {std::move(name), [file, text](HostileFolder& f) { return f.File(file, text); },
            std::move(result)};
}

// Adds the rows of every kind that cannot be read, each made under `name` with `content` as what
// a pipe carries, all with the same result; pipes only when `pipes` (a reader bounded below what
// a pipe holds).
template <typename Result>
void AddUnreadableRows(std::vector<HostileRow<Result>>& rows, const std::string& prefix,
                       const std::string& name, const Bytes& content, const Result& result,
                       bool pipes) {
    for (const Unreadable& kind : UnreadableKinds()) {
        if (kind.pipe && !pipes) continue;
        rows.push_back(
            {prefix + kind.name,
             [&kind, name, content](HostileFolder& f) { return kind.make(f, name, content); },
             result, &kind});
    }
}

// A table of hostile files: one test per row, skipped where root cannot make the file.
template <typename Result>
class HostileTable : public HostileWindow, public testing::WithParamInterface<HostileRow<Result>> {
  protected:
    void SetUp() override {
        HostileWindow::SetUp();
        const HostileRow<Result>& row = this->GetParam();
        if (row.unreadable && RootCannotProduce(*row.unreadable)) {
            GTEST_SKIP() << "root reads a file without read permission";
        }
    }
};

template <typename Result>
void PrintTo(const HostileRow<Result>& row, std::ostream* os) {
    *os << row.name;
}

template <typename Result>
std::string RowName(const testing::TestParamInfo<HostileRow<Result>>& info) {
    return info.param.name;
}

}  // namespace vorn::test
