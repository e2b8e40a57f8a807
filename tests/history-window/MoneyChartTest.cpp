// The window's picture of the chart and carlune-check's SVG are one chart:
// every shape and text the painter is given, in order, is an element of the
// SVG of the same money, at the same place, in the same colour.
#include "history-window/MoneyChart.h"
#include "ChartCases.h"
#include "history/Chart.h"

#include <QPaintEngine>
#include <QTest>
#include <QTextItem>
#include <QXmlStreamReader>

#include <cmath>

using namespace HistoryWindow;

namespace {

// A shape or a text as drawn: its kind, colours, stroke and figures.
struct Shape {
    explicit Shape(QString kind = {}) : Kind(std::move(kind)) {}
    QString Kind; // "line", "rect", "polyline", "text"
    QString Stroke, Fill;
    double Width = 0; // the stroke's
    QString Dashes;   // "6 4" in pixels, or empty
    QVector<double> Figures;
    QString Text;
    int FontSize = 0;
    bool Bold = false;
};

// name(QColor::HexRgb) gives a lowercase "#rrggbb" with no alpha, so SVG colours only compare
// equal when written the same way; the SVG background's "white" is mapped to "#ffffff" in
// SvgShapes.
QString Hex(const QColor &colour) { return colour.name(QColor::HexRgb); }

// A paint engine that keeps what it is given.
class RecordingEngine : public QPaintEngine {
  public:
    // Claiming every feature keeps QPainter from turning calls into other primitives before they
    // reach the engine, so each call is recorded as the chart made it.
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    QVector<Shape> Shapes;

    bool begin(QPaintDevice * /*device*/) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    void drawPixmap(const QRectF & /*r*/, const QPixmap & /*pm*/, const QRectF & /*sr*/) override
    {
        Shapes.push_back(Shape("pixmap"));
    }
    // Drawing calls carry only geometry, so the pen and brush are kept here for Stroked and
    // drawTextItem to read. The transform is only flagged: figures are recorded untransformed, and
    // Painted turns a non-identity transform into an extra shape that no SVG element matches.
    void updateState(const QPaintEngineState &changed) override
    {
        if (changed.state() & DirtyPen)
            FPen = changed.pen();
        if (changed.state() & DirtyBrush)
            FBrush = changed.brush();
        if (changed.state() & DirtyTransform)
            FTransformed = !changed.transform().isIdentity();
    }
    // Each segment becomes its own shape, as the SVG has one line element per segment.
    void drawLines(const QLineF *lines, int count) override
    {
        for (int i = 0; i < count; ++i) {
            Shape shape = Stroked("line");
            shape.Figures = {lines[i].x1(), lines[i].y1(), lines[i].x2(), lines[i].y2()};
            Shapes.push_back(shape);
        }
    }
    void drawRects(const QRectF *rects, int count) override
    {
        for (int i = 0; i < count; ++i) {
            Shape shape = Stroked("rect");
            // With NoBrush the fill stays empty, matching SvgShapes, which clears fill="none".
            if (FBrush.style() != Qt::NoBrush)
                shape.Fill = Hex(FBrush.color());
            shape.Figures = {rects[i].x(), rects[i].y(), rects[i].width(), rects[i].height()};
            Shapes.push_back(shape);
        }
    }
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override
    {
        // Only PolylineMode gives a kind SvgShapes produces; any other mode records "polygon",
        // which no SVG shape has, so the comparison fails on it.
        Shape shape = Stroked(mode == PolylineMode ? "polyline" : "polygon");
        for (int i = 0; i < count; ++i)
            shape.Figures << points[i].x() << points[i].y();
        Shapes.push_back(shape);
    }
    void drawPath(const QPainterPath & /*path*/) override { Shapes.push_back(Shape("path")); }
    void drawTextItem(const QPointF &at, const QTextItem &item) override
    {
        Shape shape{"text"};
        // QPainter draws text with the pen, so the pen's colour is the text's fill; SvgShapes
        // gives every text the fill "#000000".
        shape.Fill = Hex(FPen.color());
        shape.Text = item.text();
        // pixelSize() is -1 for a font sized in points, so only pixel-sized fonts can match the
        // SVG's font-size.
        shape.FontSize = item.font().pixelSize();
        shape.Bold = item.font().bold();
        // Back to where the SVG anchors it: found by the SVG's anchor.
        shape.Figures = {at.x(), at.y(), QFontMetricsF(item.font()).horizontalAdvance(item.text())};
        Shapes.push_back(shape);
    }

    bool FTransformed = false;

  private:
    // NoPen leaves Stroke empty and Width 0, as an SVG shape without a stroke gets. Qt's dash
    // pattern is in units of the pen's width, so it is scaled to pixels: a pattern of 3 and 2 at
    // width 2 gives "6 4". Only the first dash and gap are compared.
    Shape Stroked(const char *kind) const
    {
        Shape shape{kind};
        if (FPen.style() != Qt::NoPen) {
            shape.Stroke = Hex(FPen.color());
            shape.Width = FPen.widthF();
            if (FPen.style() == Qt::CustomDashLine) {
                const QVector<qreal> pattern = FPen.dashPattern();
                shape.Dashes = QString::number(pattern[0] * FPen.widthF()) + u' ' +
                               QString::number(pattern[1] * FPen.widthF());
            }
        }
        return shape;
    }

    QPen FPen;
    QBrush FBrush;
};

class RecordingDevice : public QPaintDevice {
  public:
    // mutable because paintEngine() is const but must hand out the engine that records.
    mutable RecordingEngine Engine;
    QPaintEngine *paintEngine() const override { return &Engine; }

  protected:
    // A 2000-pixel square at 96 dpi: 2000 / 96 × 25.4 ≈ 529 mm.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return 2000;
        case PdmWidthMM:
        case PdmHeightMM:
            return 529;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return 0x7fffffff;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // With a ratio of 1, the scaled ratio is the scale factor itself.
            return static_cast<int>(devicePixelRatioFScale());
        }
        return 0;
    }
};

double Number(const QXmlStreamAttributes &attributes, const char *name)
{
    return attributes.value(QLatin1String(name)).toDouble();
}

// The SVG's shapes and texts, in order, as the recording engine keeps them;
// the texts' places found from their anchors with the painter's font.
QVector<Shape> SvgShapes(const QByteArray &svg)
{
    QVector<Shape> shapes;
    QXmlStreamReader reader(svg);
    double width = 0, height = 0;
    // Only start elements matter; unknown elements such as groups are passed over, while the
    // shapes inside them are still read.
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = reader.attributes();
        const QStringView name = reader.name();
        Shape shape{name.toString()};
        shape.Stroke = a.value("stroke").toString();
        shape.Fill = a.value("fill").toString();
        if (shape.Fill == u"none")
            shape.Fill.clear();
        // Without stroke-width, a stroked shape takes SVG's default width of 1 and an unstroked
        // one 0, as Stroked records.
        shape.Width = a.hasAttribute("stroke-width") ? Number(a, "stroke-width")
                      : shape.Stroke.isEmpty()       ? 0
                                                     : 1;
        QStringList dashes;
        // Each dash goes through a number and back, so "6.0 4" and "6 4" both become "6 4", the
        // form Stroked writes.
        for (const QString &dash :
             a.value("stroke-dasharray").toString().split(u' ', Qt::SkipEmptyParts))
            dashes << QString::number(dash.toDouble());
        shape.Dashes = dashes.join(u' ');
        // The root element is not a shape; its size is kept for a full-size background rect, so
        // this relies on it coming first.
        if (name == u"svg") {
            width = Number(a, "width");
            height = Number(a, "height");
        } else if (name == u"line") {
            shape.Figures = {Number(a, "x1"), Number(a, "y1"), Number(a, "x2"), Number(a, "y2")};
            shapes.push_back(shape);
        } else if (name == u"rect") {
            shape.Figures = {Number(a, "x"), Number(a, "y"), Number(a, "width"),
                             Number(a, "height")};
            if (a.value("width") == u"100%") {
                shape.Fill = shape.Fill == u"white" ? "#ffffff" : shape.Fill;
                shape.Figures = {0, 0, width, height};
            }
            shapes.push_back(shape);
        } else if (name == u"polyline") {
            // Points are space-separated "x,y" pairs, each split at its comma into two figures.
            const QStringList points = a.value("points").toString().split(u' ', Qt::SkipEmptyParts);
            for (const QString &point : points)
                shape.Figures << point.section(u',', 0, 0).toDouble()
                              << point.section(u',', 1, 1).toDouble();
            // Without points it draws nothing, as the painter does.
            if (!shape.Figures.isEmpty())
                shapes.push_back(shape);
        } else if (name == u"text") {
            // Without font-size a text is taken as 13 pixels.
            shape.FontSize = a.hasAttribute("font-size") ? a.value("font-size").toInt() : 13;
            shape.Bold = a.value("font-weight") == u"bold";
            const QString anchor = a.value("text-anchor").toString();
            // readElementText() consumes up to the end tag, so the text's content is not met again
            // as elements. Fill, stroke and width are then set to what the engine records for
            // text.
            shape.Text = reader.readElementText();
            shape.Fill = "#000000";
            shape.Stroke.clear();
            shape.Width = 0;
            QFont font(QStringLiteral("sans-serif"));
            font.setStyleHint(QFont::SansSerif);
            font.setPixelSize(shape.FontSize);
            font.setBold(shape.Bold);
            const double advance = QFontMetricsF(font).horizontalAdvance(shape.Text);
            const double x = Number(a, "x");
            // The painter is given a text's left edge, so the anchor is undone: "middle" at x =
            // 100 with an advance of 40 gives 80, "end" gives 60.
            shape.Figures = {anchor == u"middle" ? x - advance / 2
                             : anchor == u"end"  ? x - advance
                                                 : x,
                             Number(a, "y"), advance};
            shapes.push_back(shape);
        } else if (name == u"title" || name == u"desc") {
            // Their content is skipped whole, so nothing inside them becomes a shape.
            reader.skipCurrentElement();
        }
    }
    // A parse error becomes a shape whose kind nothing painted has, so the comparison fails and
    // shows the error.
    if (reader.hasError())
        shapes.push_back(Shape("error: " + reader.errorString()));
    return shapes;
}

// One line per shape for the failure message, figures to two decimals; the font size always shows,
// and " bold" follows only for bold text.
QString Described(const Shape &shape)
{
    QStringList figures;
    for (const double figure : shape.Figures)
        figures << QString::number(figure, 'f', 2);
    return QStringLiteral("%1 stroke %2 %3 [%4] fill %5 (%6) \"%7\" %8%9")
        .arg(shape.Kind, shape.Stroke, QString::number(shape.Width), shape.Dashes, shape.Fill,
             figures.join(u' '), shape.Text, QString::number(shape.FontSize),
             shape.Bold ? " bold" : "");
}

// The same shape: the SVG rounds its figures to a tenth, and Qt places texts
// to a 64th of a pixel (QFixed).
bool Same(const Shape &painted, const Shape &svg)
{
    // Kinds, colours, dashes, texts, sizes and figure counts must match exactly; widths only to
    // rounding noise.
    if (painted.Kind != svg.Kind || painted.Stroke != svg.Stroke || painted.Fill != svg.Fill ||
        std::abs(painted.Width - svg.Width) > 1e-9 || painted.Dashes != svg.Dashes ||
        painted.Text != svg.Text || painted.FontSize != svg.FontSize || painted.Bold != svg.Bold ||
        painted.Figures.size() != svg.Figures.size())
        return false;
    // Each figure may differ by 0.05 + 1/64 ≈ 0.066: painted 10.04 against 10.0 in the SVG passes,
    // 10.1 fails.
    for (qsizetype i = 0; i < svg.Figures.size(); ++i)
        if (std::abs(painted.Figures[i] - svg.Figures[i]) > 0.05 + 1.0 / 64)
            return false;
    return true;
}

// The window's series of `money`, as the history document gives it.
TChartSeries WindowSeries(const CarluneHistory::THistoryMoney &money)
{
    const CarluneHistory::TChartSeries engine = CarluneHistory::MonthlySeries(money);
    TChartSeries series;
    for (const CarluneHistory::TMonthTotals &month : engine.Months)
        series.Months.push_back({QString::fromStdString(CarluneHistory::MonthText(month.Month)),
                                 month.Month / 12, month.Month % 12 + 1, month.Stake,
                                 month.Winnings, month.WinningsKnown});
    series.DatedDraws = engine.Dated.Draws;
    // Draws without a date are those of the total not counted among the dated ones.
    series.UndatedDraws = money.Total.Draws - engine.Dated.Draws;
    return series;
}

// Fails on the first shape painted that is not the SVG's, in order.
void CompareShapes(const QString &what, const QVector<Shape> &painted, const QVector<Shape> &svg)
{
    // Runs to the longer list; a shape with no counterpart is described as "nothing" and fails.
    // QVERIFY2 returns only from this helper, so callers check QTest::currentTestFailed().
    for (qsizetype i = 0; i < std::max(painted.size(), svg.size()); ++i) {
        const QString drawn = i < painted.size() ? Described(painted[i]) : "nothing";
        const QString written = i < svg.size() ? Described(svg[i]) : "nothing";
        QVERIFY2(i < painted.size() && i < svg.size() && Same(painted[i], svg[i]),
                 qPrintable(QStringLiteral("%1, shape %2: painted %3, in the SVG %4")
                                .arg(what)
                                .arg(i)
                                .arg(drawn, written)));
    }
}

QVector<Shape> Painted(const CarluneHistory::TChartLayout &layout)
{
    RecordingDevice device;
    {
        QPainter painter(&device);
        PaintChart(painter, layout);
    }
    // Added after the shapes, so a transform fails the comparison only after every drawn shape has
    // matched.
    if (device.Engine.FTransformed)
        device.Engine.Shapes.push_back(Shape("a transformation"));
    return device.Engine.Shapes;
}

class MoneyChartTest : public QObject {
    Q_OBJECT
  private slots:
    void thePicturesAreTheSvgsChart()
    {
        // Each case is compared twice: the window's layout against carlune-check's SVG, then the
        // PNG export's layout against the SVG written from that same layout.
        for (const HistoryTest::ChartCase &c : HistoryTest::ChartCases()) {
            const QString name = QString::fromStdString(c.Name);
            CarluneHistory::THistoryMoney money;
            HistoryTest::FillMoney(c, money);
            const TChartSeries series = WindowSeries(money);
            // The window's series laid out at carlune-check's size and
            // painted: carlune-check's SVG of the same money.
            const QVector<Shape> svg =
                SvgShapes(QByteArray::fromStdString(CarluneHistory::MoneyChartSvg(money)));
            CompareShapes(name,
                          Painted(CarluneHistory::LayOutMoneyChart(EngineSeries(series),
                                                                   series.UndatedDraws)),
                          svg);
            // Stops at the first failing case, as CompareShapes' failure does not leave this loop.
            if (QTest::currentTestFailed())
                return;
            // The PNG export: the SVG of its layout, at its size.
            const CarluneHistory::TChartLayout layout = ImageLayout(series);
            CompareShapes(name + " as a PNG", Painted(layout),
                          SvgShapes(QByteArray::fromStdString(
                              CarluneHistory::ChartSvg(layout, c.Title, c.Description))));
            if (QTest::currentTestFailed())
                return;
            // Both the rendered image and its layout must have the export's fixed size.
            QCOMPARE(ChartImage(series).size(), ChartImageSize);
            QCOMPARE(QSizeF(layout.Width, layout.Height), QSizeF(ChartImageSize));
        }
    }
};

} // namespace

// QTEST_MAIN supplies main(); the .moc include is needed because the Q_OBJECT class is declared in
// this source file.
QTEST_MAIN(MoneyChartTest)
#include "MoneyChartTest.moc"
