#pragma once

#include <QAbstractButton>
#include <string>

namespace vorn {

// The owner-drawn picture buttons of the left column: the normal picture, the pressed one while
// held down. The template caption ("CN1", "MTR", ...) is the button's text, so assistive tools
// read it, but it is never painted: the pictures carry their own lettering.
class QtPictureButton : public QAbstractButton {
    Q_OBJECT
  public:
    explicit QtPictureButton(const QString& caption, QWidget* parent = nullptr);

    void setPictures(const std::string& normal, const std::string& pressed);
    const std::string& normalPicture() const { return m_normal; }
    const std::string& pressedPicture() const { return m_pressed; }

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::string m_normal;
    std::string m_pressed;
};

}  // namespace vorn
