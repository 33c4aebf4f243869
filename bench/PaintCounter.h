#pragma once

#include <QObject>
#include <map>
#include <string>
#include <vector>

class QWidget;

namespace vorn::bench {

// Counts the paint events each widget receives and the updates flushed to the screen per
// window, while it is installed on the application. Names come from the control identifiers the
// caller gives (a widget of a template) or the widget's class.
class PaintCounter : public QObject {
    Q_OBJECT
  public:
    struct Row {
        std::string name;
        std::size_t count = 0;
    };

    explicit PaintCounter(std::map<const QWidget*, std::string> names);
    ~PaintCounter() override;
    PaintCounter(const PaintCounter&) = delete;
    PaintCounter& operator=(const PaintCounter&) = delete;

    void Start();
    void Stop();

    // Paint events by receiver, most first.
    std::vector<Row> Paints() const;
    // Updates a top-level window flushed (backing store to the screen), most first.
    std::vector<Row> Flushes() const;
    std::size_t TotalPaints() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::string NameOf(const QWidget* widget) const;
    static std::vector<Row> Sorted(const std::map<std::string, std::size_t>& counts);

    std::map<const QWidget*, std::string> m_names;
    std::map<std::string, std::size_t> m_paints;
    std::map<std::string, std::size_t> m_flushes;
    bool m_installed = false;
};

}  // namespace vorn::bench
