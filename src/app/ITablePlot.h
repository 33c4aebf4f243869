#pragma once

#include "comp/TablePreview.h"

namespace vorn {

// Where the table preview's series are drawn: the skin's chart, or a test's recorder.
class ITablePlot {
  public:
    virtual ~ITablePlot() = default;
    virtual void Plot(const TablePreview& preview) = 0;
};

}  // namespace vorn
