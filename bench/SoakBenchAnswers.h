#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "ModalAnswerer.h"

namespace vorn {
class QtWindowSystem;
}

namespace vorn::bench {

// The operator at every modal window of a long run, whatever opened it and whenever: the
// questions answered so the command goes on, the files picked in the run's folder (a file to be
// saved is removed first, so no dialog asks before replacing it), Parameter Setup filled with
// the ratio the driver chose, the compare window's Download pressed. Boxes are counted by text.
class SoakBenchAnswers {
  public:
    struct Files {
        std::string tableMemory;    // *.mem: saved from the unit's table memory, opened again
        std::string tableReport;    // *.comp: the report a table download writes
        std::string configuration;  // *.dat: saved, then opened and downloaded
    };
    struct Ratio {
        int numerator = 3;
        int denominator = 8;
        int divisionOffset = 2;
        bool updateAtOrigin = true;
    };

    SoakBenchAnswers(QtWindowSystem& windows, Files files);

    void SetRatio(const Ratio& ratio) { m_ratio = ratio; }
    std::uint64_t BoxCount(const std::string& text) const;
    const std::map<std::string, std::uint64_t>& Boxes() const { return m_boxes; }
    std::uint64_t Windows() const { return m_windows; }

  private:
    void Listen();
    bool Answer(const test::Modal& modal);
    void AnswerBox(const test::Modal& modal);
    void AnswerFileDialog(const test::Modal& modal);
    void AnswerToolWindow(const test::Modal& modal);

    test::ModalAnswerer m_answerer;
    Files m_files;
    Ratio m_ratio;
    std::map<std::string, std::uint64_t> m_boxes;
    std::uint64_t m_windows = 0;
};

}  // namespace vorn::bench
