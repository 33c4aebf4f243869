#include "app/qt/MonitorBuilder.h"

#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <cstddef>

#include "app/CMtrDlg.h"
#include "app/MonitorIds.h"
#include "app/MonitorTemplate.h"
#include "app/qt/MonitorChart.h"
#include "app/qt/SkinLook.h"
#include "app/qt/TemplateBuilder.h"
#include "qt/QtArtwork.h"
#include "qt/QtControls.h"
#include "qt/QtFonts.h"
#include "qt/QtWindow.h"

namespace vorn {
namespace {

using namespace monitor_ids;

void PaintBackground(QPainter& painter, const QRectF& where) {
    painter.setRenderHint(QPainter::Antialiasing);
    QtArtwork::DrawResource(painter, where, SkinLook::MonitorBackgroundPath());
}

// The background picture over the upper part; it carries the row names CN1..CN4.
class Background : public QWidget {
  public:
    explicit Background(QWidget* parent) : QWidget(parent) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        PaintBackground(painter, QRectF(rect()));
    }
};

// A count changes with every position report. It paints what lies beneath it itself, the
// window's colour and its piece of the background picture, so neither is painted again under it;
// and its size is fixed, so a new text asks the window for no new layout.
class Count : public QLabel {
  public:
    Count(const char* initial, QWidget& window, const QWidget& background, QRect where)
        : QLabel(QString::fromUtf8(initial), &window), m_background(background) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setGeometry(where);
        setFixedSize(where.size());
        setAccessibleName(QString::fromUtf8(initial));
    }

  protected:
    void paintEvent(QPaintEvent* event) override {
        {
            QPainter painter(this);
            painter.fillRect(rect(), palette().brush(QPalette::Window));
            if (m_background.geometry().intersects(geometry())) {
                painter.translate(m_background.pos() - pos());
                PaintBackground(painter, QRectF(m_background.rect()));
            }
        }
        QLabel::paintEvent(event);
    }

  private:
    const QWidget& m_background;
};

void AddCount(QtWindow& window, QtControls& controls, const QWidget& background, int id,
              const char* initial, QRect where) {
    controls.add(id, new Count(initial, window, background, where));
}

}  // namespace

QtWindowHost::Builder MonitorBuilder::BuilderFor(CMtrDlg& logic) {
    // The logic is captured by reference and must outlive the builder, which may run long after
    // this call returns.
    return [&logic](QtWindow& window, QtControls& controls) {
        logic.SetPlot(BuildWindow(window, controls));
    };
}

void MonitorBuilder::Build(QtWindow& window, QtControls& controls) {
    BuildWindow(window, controls);
}

MonitorChart* MonitorBuilder::BuildWindow(QtWindow& window, QtControls& controls) {
    window.setWindowTitle(QStringLiteral("Monitor dialog"));
    window.setFont(QtFonts::Template(QStringLiteral("Arial Black"), 10));
    window.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* background = new Background(&window);
    background->setGeometry(0, 0, monitor_template::CountsWidth, 208);
    // Counts sit in the white fields of the background, right-aligned so digits line up.
    const int rows[] = {16, 64, 112, 160};
    const int ids[] = {TextCn1, TextCn2, TextCn3, TextCn4};
    for (int i = 0; i < 4; ++i) {
        AddCount(window, controls, *background, ids[i], "-", {96, rows[i] + 4, 192, 28});
    }
    auto* compLabel = new QLabel(QStringLiteral("Comp.x"), &window);
    compLabel->setGeometry(24, 218, 120, 20);
    AddCount(window, controls, *background, TextCompX, "Comp.x", {96, 240, 192, 28});

    auto* clear = new QPushButton(QStringLiteral("Clear Position"), &window);
    clear->setGeometry(20, 290, 132, 32);
    clear->setAutoDefault(false);
    controls.add(BtnClearPosition, clear);
    auto* close = new QPushButton(QStringLiteral("Close Window"), &window);
    close->setGeometry(165, 290, 132, 32);
    close->setAutoDefault(false);
    controls.add(BtnClose, close);

    TemplateBuilder plotRows(window, controls);
    plotRows.Add(monitor_template::PlotControls);
    plotRows.JoinLabels();
    for (const int id : {BtnPlotPause, BtnExportCsv}) {
        static_cast<QPushButton*>(controls.widget(id))->setAutoDefault(false);
    }
    // Each lane's box in its line's colour: the boxes are the lines' legend.
    for (std::size_t k = 0; k < monitor_template::LaneChecks.size(); ++k) {
        QWidget* box = controls.widget(monitor_template::LaneChecks[k]);
        QPalette palette = box->palette();
        palette.setColor(QPalette::WindowText, MonitorChart::LineColour(static_cast<int>(k) + 1));
        box->setPalette(palette);
    }
    auto* chart = new MonitorChart(&window);
    const Rect& area = monitor_template::Chart;
    chart->setGeometry(area.left, area.top, area.width, area.height);
    window.resize(monitor_template::Width, monitor_template::Height);
    return chart;
}

}  // namespace vorn
