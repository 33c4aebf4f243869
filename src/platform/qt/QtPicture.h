#pragma once

#include <QWidget>
#include <string>

namespace vorn {

// A static picture of the template (state pictures, link indicator, panel headers, badges):
// paints the named SVG over its whole area, nothing when no picture is set.
class QtPicture : public QWidget {
    Q_OBJECT
  public:
    explicit QtPicture(QWidget* parent = nullptr);

    void setPicture(const std::string& name);
    const std::string& picture() const { return m_picture; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::string m_picture;
};

}  // namespace vorn
