#pragma once

#include <span>
#include <utility>
#include <vector>

#include "app/MainWindowTemplate.h"

class QLabel;

namespace vorn {

class QtControls;
class QtWindow;

// Builds a window's controls from the rows of its template (the main window's row type): each
// control in its place with its caption or name and its items, registered under its identifier,
// and every label that names an edit or a combo box joined to it for a screen reader. Rows may
// come in several tables; the labels are joined once all are added.
class TemplateBuilder {
  public:
    TemplateBuilder(QtWindow& window, QtControls& controls);

    void Add(std::span<const main_template::Control> rows);
    void JoinLabels();

  private:
    void Build(const main_template::Control& row);

    QtWindow& m_window;
    QtControls& m_controls;
    std::vector<std::pair<QLabel*, int>> m_labels;
};

}  // namespace vorn
