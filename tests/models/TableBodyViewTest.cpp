// The painted body of the quote tables: texts placed by the model's roles,
// the row marks, the flash fading over a second, what an update lays out,
// following the model's signals, repaints in a real (software, offscreen)
// Qt Quick window, and the real quote table through its column proxy.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QQuickWindow>
#include <QScreen>
#include <QStandardItemModel>

#include <memory>
#include <vector>

#include "PaintTestSupport.h"
#include "TableTestSupport.h"
#include "models/QTableBodyView.h"
#include "models/QTableModelProxy.h"
#include "models/TableBodyCells.h"
#include "models/TableModel.h"

namespace {

const QColor kBackground(0x19, 0x1B, 0x1F);
const QColor kSelection(0x2E, 0x4A, 0x78);
const QColor kHover(0x2C, 0x31, 0x39);
constexpr int kRowHeight = 26;

// A table of the quote table's five roles, under the names the views use
// (at numbers of its own). Every cell starts empty, white, right aligned
// and not flashing.
class Cells : public QStandardItemModel {
public:
    enum Role { Text = Qt::UserRole + 1, Colour, Flash, Running, Align };

    Cells(int rows, int columns) : QStandardItemModel(rows, columns) {
        setItemRoleNames({{Text, "text_"}, {Colour, "color_"}, {Flash, "acolor_"}, {Running, "isrun_"}, {Align, "align_"}});
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) set(r, c, QString());
    }

    // All roles of a cell in one change, as the quote table announces them.
    void set(int row, int column, const QString& text, const QString& colour = QStringLiteral("#FFFFFF"), int align = 2,
             const QString& flash = QStringLiteral("#00000000")) {
        setItemData(index(row, column), {{Text, text},
                                         {Colour, colour},
                                         {Flash, flash},
                                         {Running, flash != QLatin1String("#00000000")},
                                         {Align, align}});
    }
};

// A body whose clock the test sets.
class Body : public QTableBodyView {
public:
    Body() {
        QFont font;
        font.setPixelSize(13);
        setFont(font);
        setBackgroundColor(kBackground);
        setSelectionColor(kSelection);
        setHoverColor(kHover);
        setLeftPadding(4);
        setRightPadding(6);
    }
    qint64 now = 0;

protected:
    qint64 clockMs() const override { return now; }
};

QImage paintOf(Body& body) {
    QImage image(int(body.width()), int(body.height()), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::magenta);  // the body paints all of it
    QPainter painter(&image);
    body.paint(&painter);
    return image;
}

std::vector<painttest::RecordedText> textsOf(Body& body) {
    painttest::TextRecorder recorder(int(body.width()), int(body.height()));
    QPainter painter(&recorder);
    body.paint(&painter);
    painter.end();
    return recorder.texts();
}

const painttest::RecordedText* findText(const std::vector<painttest::RecordedText>& texts, const QString& text) {
    for (const auto& t : texts)
        if (t.text == text) return &t;
    return nullptr;
}

// `over` laid on `under` at `strength` (0..1) of its own alpha.
QColor blend(const QColor& under, const QColor& over, double strength) {
    const double a = over.alphaF() * strength;
    return QColor(qRound(under.red() + (over.red() - under.red()) * a),
                  qRound(under.green() + (over.green() - under.green()) * a),
                  qRound(under.blue() + (over.blue() - under.blue()) * a));
}

::testing::AssertionResult near(const QColor& actual, const QColor& expected, int tolerance = 2) {
    if (std::abs(actual.red() - expected.red()) <= tolerance && std::abs(actual.green() - expected.green()) <= tolerance &&
        std::abs(actual.blue() - expected.blue()) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.name().toStdString() << " is not " << expected.name().toStdString();
}

TEST(QTableBodyViewTest, PlacesEachTextByItsAlignmentAndColour) {
    const struct {
        int align;
        const char* text;
        const char* colour;
        // Left edge of the text in a 120 px cell with paddings 4 and 6.
        double (*left)(double advance);
    } cases[] = {
        {1, "AB1", "#FF3D3D", [](double) { return 4.0; }},
        {2, "10.25", "#0FC351", [](double advance) { return 120 - 6 - advance; }},
        {4, "600000", "#E6E8EB", [](double advance) { return 4 + (110 - advance) / 2; }},
        {0, "x", "#E6E8EB", [](double advance) { return 4 + (110 - advance) / 2; }},
    };
    for (const auto& c : cases) {
        Cells model(2, 2);
        Body body;
        body.setSize(QSizeF(300, 60));
        body.setModel(&model);
        body.setColumnWidths({50, 120});
        model.set(1, 1, c.text, c.colour, c.align);
        const auto texts = textsOf(body);
        ASSERT_EQ(texts.size(), 1u) << c.align;
        const QFontMetricsF metrics(body.font());
        const double advance = metrics.horizontalAdvance(QString::fromUtf8(c.text));
        EXPECT_NEAR(texts[0].position.x(), 50 + c.left(advance), 1.0) << c.text;
        // Centred in the second row: its line's middle on the row's middle.
        EXPECT_NEAR(texts[0].position.y(), kRowHeight + (kRowHeight - metrics.height()) / 2 + metrics.ascent(), 1.0);
        EXPECT_EQ(texts[0].colour, QColor(c.colour)) << c.text;
    }
}

TEST(QTableBodyViewTest, ShowsTheColumnsThatHaveWidthsFromContentX) {
    Cells model(1, 3);
    model.set(0, 0, "c0", "#FFFFFF", 1);
    model.set(0, 1, "c1", "#FFFFFF", 1);
    model.set(0, 2, "c2", "#FFFFFF", 1);
    Body body;
    body.setSize(QSizeF(100, 30));
    body.setModel(&model);
    body.setColumnWidths({50, 60});  // the third column has none
    EXPECT_EQ(body.contentWidth(), 110);

    auto texts = textsOf(body);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NEAR(findText(texts, "c0")->position.x(), 4, 0.5);
    EXPECT_NEAR(findText(texts, "c1")->position.x(), 54, 0.5);
    EXPECT_EQ(findText(texts, "c2"), nullptr);

    // Scrolled by the first column's width: the second column starts the body.
    body.setContentX(50);
    texts = textsOf(body);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "c1");
    EXPECT_NEAR(texts[0].position.x(), 4, 0.5);
}

TEST(QTableBodyViewTest, MarksTheSelectedAndTheHoveredRowAcrossTheWidth) {
    const struct {
        const char* tag;
        int selected, hover;
        QColor rows[4];  // the fourth row is below the table's three
    } cases[] = {
        {"nothing", -1, -1, {kBackground, kBackground, kBackground, kBackground}},
        {"selected", 1, -1, {kBackground, kSelection, kBackground, kBackground}},
        {"hovered", -1, 2, {kBackground, kBackground, kHover, kBackground}},
        {"both", 0, 2, {kSelection, kBackground, kHover, kBackground}},
        {"the selection wins on its row", 1, 1, {kBackground, kSelection, kBackground, kBackground}},
        {"no selection past the rows", 3, -1, {kBackground, kBackground, kBackground, kBackground}},
    };
    for (const auto& c : cases) {
        Cells model(3, 2);
        for (int r = 0; r < 3; ++r) model.set(r, 0, "888", "#FFFFFF", 2);
        Body body;
        body.setSize(QSizeF(240, 4 * kRowHeight));
        body.setModel(&model);
        body.setColumnWidths({60, 60});  // the marks run past the columns
        body.setSelectedRow(c.selected);
        body.setHoverRow(c.hover);
        const QImage image = paintOf(body);
        for (int r = 0; r < 4; ++r) {
            for (int x : {0, 2, 150, 239})
                EXPECT_EQ(image.pixelColor(x, r * kRowHeight + 3), c.rows[r]) << c.tag << " row " << r << " x " << x;
        }
    }
}

TEST(QTableBodyViewTest, AFlashCoversItsCellAndFadesOutOverASecond) {
    Cells model(2, 2);
    Body body;
    body.setSize(QSizeF(200, 2 * kRowHeight));
    body.setModel(&model);
    body.setColumnWidths({80, 80});
    body.now = 5000;
    model.set(1, 1, "10.01", "#FF3D3D", 2, "#FF0000");
    const QColor red(0xFF, 0, 0);
    const struct {
        qint64 at;
        QColor cell;
    } frames[] = {
        {5000, red},
        {5250, blend(kBackground, red, 0.75)},
        {5500, blend(kBackground, red, 0.5)},
        {5990, blend(kBackground, red, 0.01)},
        {6000, kBackground},
        {9000, kBackground},
    };
    for (const auto& f : frames) {
        body.now = f.at;
        const QImage image = paintOf(body);
        // The cell's corners (its text is at its right), not its neighbours.
        EXPECT_TRUE(near(image.pixelColor(81, kRowHeight + 1), f.cell)) << f.at;
        EXPECT_TRUE(near(image.pixelColor(159, 2 * kRowHeight - 1), f.cell)) << f.at;
        EXPECT_EQ(image.pixelColor(79, kRowHeight + 1), kBackground) << f.at;
        EXPECT_EQ(image.pixelColor(81, kRowHeight - 1), kBackground) << f.at;
        EXPECT_EQ(image.pixelColor(161, kRowHeight + 1), kBackground) << f.at;
    }
    // A translucent flash colour shows at its own strength.
    body.now = 20000;
    model.set(0, 0, "9.99", "#0FC351", 2, "#400FC351");
    EXPECT_TRUE(near(paintOf(body).pixelColor(1, 1), blend(kBackground, QColor(0x0F, 0xC3, 0x51, 0x40), 1.0)));
}

// When a cell starts to flash: its flash key (text, running) changed while
// it runs.
TEST(QTableBodyViewTest, ACellFlashesWhenItsTextChangesWhileItRuns) {
    const QString flash = QStringLiteral("#FF0000");
    const QString none = QStringLiteral("#00000000");
    const struct {
        const char* tag;
        const char* text;
        const char* then;
        QString thenFlash;
        bool restarts;
    } cases[] = {
        {"a new text that runs", "10.00", "10.01", flash, true},
        {"the same text still running", "10.00", "10.00", flash, false},
        {"a new text that does not run", "10.00", "10.01", none, false},
    };
    for (const auto& c : cases) {
        Cells model(1, 1);
        Body body;
        body.setSize(QSizeF(80, kRowHeight));
        body.setModel(&model);
        body.setColumnWidths({80});
        body.now = 1000;
        model.set(0, 0, c.text, "#FFFFFF", 2, flash);
        body.now = 1800;
        model.set(0, 0, c.then, "#FFFFFF", 2, c.thenFlash);
        body.now = 2200;  // past the first flash, within a second flash
        const QColor shown = paintOf(body).pixelColor(1, 1);
        if (c.restarts)
            EXPECT_TRUE(near(shown, blend(kBackground, Qt::red, 0.6))) << c.tag;
        else
            EXPECT_EQ(shown, kBackground) << c.tag;
    }
}

TEST(TableBodyCellsTest, OnlyChangedTextsAreLaidOut) {
    Cells model(2, 3);
    model.set(0, 0, "a");
    model.set(0, 1, "b");
    model.set(1, 2, "c");
    TableBodyCells cells;
    cells.reload(&model, 0);
    EXPECT_EQ(cells.layoutCount(), 3);  // empty texts need none

    // Colours, alignment and the same texts again: no layout.
    cells.refresh(model, 0, 0, 1, 2, 0);
    model.set(0, 0, "a", "#FF0000", 1);
    cells.refresh(model, 0, 0, 0, 0, 0);
    EXPECT_EQ(cells.layoutCount(), 3);
    EXPECT_EQ(cells.at(0, 0).color, QColor(Qt::red));
    EXPECT_EQ(cells.at(0, 0).align, 1);

    model.set(1, 2, "d");
    cells.refresh(model, 0, 0, 1, 2, 0);
    EXPECT_EQ(cells.layoutCount(), 4);
    EXPECT_EQ(cells.at(1, 2).text, "d");

    // A reload of the same shape lays out nothing it has.
    cells.reload(&model, 0);
    EXPECT_EQ(cells.layoutCount(), 4);
    // A new font lays out every text again.
    QFont font = cells.font();
    font.setPixelSize(20);
    cells.setFont(font);
    EXPECT_EQ(cells.layoutCount(), 4 + 6);
}

TEST(TableBodyCellsTest, TheFlashSpanHoldsTheFlashingCellsOnceMoreAfterTheyEnd) {
    Cells model(5, 4);
    TableBodyCells cells;
    cells.reload(&model, 0);
    EXPECT_TRUE(cells.takeFlashSpan(0).empty());
    model.set(1, 2, "1", "#FFFFFF", 2, "#FF0000");
    cells.refresh(model, 1, 2, 1, 2, 100);
    model.set(3, 1, "2", "#FFFFFF", 2, "#FF0000");
    cells.refresh(model, 3, 1, 3, 1, 600);

    const struct {
        qint64 at;
        int top, left, bottom, right;  // bottom -1: empty
    } ticks[] = {
        {700, 1, 1, 3, 2},
        {1099, 1, 1, 3, 2},
        {1100, 1, 1, 3, 2},   // the first ends here: repainted once more
        {1110, 3, 1, 3, 1},
        {1650, 3, 1, 3, 1},
        {1660, 0, 0, -1, -1},
    };
    for (const auto& t : ticks) {
        const TableBodyCells::Span span = cells.takeFlashSpan(t.at);
        if (t.bottom < 0) {
            EXPECT_TRUE(span.empty()) << t.at;
            continue;
        }
        EXPECT_EQ(span.top, t.top) << t.at;
        EXPECT_EQ(span.left, t.left) << t.at;
        EXPECT_EQ(span.bottom, t.bottom) << t.at;
        EXPECT_EQ(span.right, t.right) << t.at;
    }
}

TEST(QTableBodyViewTest, FollowsResetsRowChangesAndTheModelGoing) {
    auto model = std::make_unique<Cells>(1, 1);
    model->set(0, 0, "first", "#FFFFFF", 1);
    Body body;
    body.setSize(QSizeF(100, 3 * kRowHeight));
    body.setModel(model.get());
    body.setColumnWidths({100});
    body.setSelectedRow(1);
    EXPECT_EQ(paintOf(body).pixelColor(99, kRowHeight + 2), kBackground);  // no second row yet

    model->appendRow(new QStandardItem);
    model->set(1, 0, "second", "#FFFFFF", 1);
    auto texts = textsOf(body);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NEAR(findText(texts, "second")->position.y(), kRowHeight + 13, 8);
    EXPECT_EQ(paintOf(body).pixelColor(99, kRowHeight + 2), kSelection);

    model->removeRow(0);
    texts = textsOf(body);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "second");

    model.reset();
    EXPECT_EQ(body.model(), nullptr);
    EXPECT_TRUE(textsOf(body).empty());
    EXPECT_EQ(paintOf(body).pixelColor(99, kRowHeight + 2), kBackground);
}

// ---- in a window ---------------------------------------------------------

class WindowedBody : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(200, 3 * kRowHeight);
        body.setParentItem(window.contentItem());
        body.setSize(QSizeF(200, 3 * kRowHeight));
        body.setModel(&model);
        body.setColumnWidths({100, 100});
        for (int r = 0; r < 3; ++r) model.set(r, 1, "88.88", "#FFFFFF", 2);
        window.show();
        shot();
    }

    // What the window shows once it has rendered its changes.
    QImage shot() {
        window.grabWindow();
        return window.screen()->grabWindow(window.winId()).toImage();
    }

    Cells model{3, 2};
    QQuickWindow window;
    Body body;
};

// A painted item repaints the rectangles it asked for in a frame, and one
// asked for after a whole repaint narrows that to itself: a change of the
// whole look followed by one of a row in the same frame must still reach
// every row.
TEST_F(WindowedBody, AChangeOfAllThenOneOfARowRepaintsAll) {
    body.setBackgroundColor(QColor(0x40, 0x10, 0x10));
    body.setSelectedRow(0);
    const QImage image = shot();
    EXPECT_EQ(image.pixelColor(2, 2), kSelection);
    EXPECT_EQ(image.pixelColor(2, kRowHeight + 2), QColor(0x40, 0x10, 0x10));
    EXPECT_EQ(image.pixelColor(2, 2 * kRowHeight + 2), QColor(0x40, 0x10, 0x10));
}

TEST_F(WindowedBody, ARowAndItsCellsRepaintAsTheyChange) {
    const QImage before = shot();
    body.setHoverRow(2);
    model.set(0, 0, "X", "#FF0000", 1);
    const QImage after = shot();
    EXPECT_EQ(after.pixelColor(150, 2 * kRowHeight + 2), kHover);
    EXPECT_EQ(after.pixelColor(2, 2 * kRowHeight + 2), kHover);
    // The new text shows in red in its cell, and nothing else changed.
    int red = 0;
    for (int y = 0; y < kRowHeight; ++y)
        for (int x = 0; x < 100; ++x) red += after.pixelColor(x, y).red() > 0x80 && after.pixelColor(x, y).green() < 0x60;
    EXPECT_GT(red, 5);
    EXPECT_EQ(after.copy(0, kRowHeight, 200, kRowHeight), before.copy(0, kRowHeight, 200, kRowHeight));
    EXPECT_EQ(after.copy(100, 0, 100, kRowHeight), before.copy(100, 0, 100, kRowHeight));
}

TEST_F(WindowedBody, AGrownBodyPaintsItsNewArea) {
    body.setSelectedRow(1);  // a partial repaint pending as the size changes
    window.resize(300, 4 * kRowHeight);
    body.setSize(QSizeF(300, 4 * kRowHeight));
    const QImage image = shot();
    EXPECT_EQ(image.pixelColor(290, 2), kBackground);
    EXPECT_EQ(image.pixelColor(290, kRowHeight + 2), kSelection);
    EXPECT_EQ(image.pixelColor(2, 3 * kRowHeight + 2), kBackground);
}

// ---- the quote table -----------------------------------------------------

// The board's cells through the scrolling part's column proxy: columns from
// "名称" on, "最新" second among them; a new latest price is painted and
// flashes in the rise colour.
TEST(QTableBodyViewQuoteTableTest, PaintsTheBoardThroughItsColumnProxy) {
    qRegisterMetaType<QVector<int>>();
    TableModel table;
    table.initHeader(0);
    table.setFixedColumn(2);
    QTableModelProxy proxy;
    proxy.setStartColumn(2);
    proxy.setEndColumn(1000);
    proxy.setSourceModel(&table);
    Body body;
    body.setSize(QSizeF(300, 2 * kRowHeight));
    body.setModel(&proxy);
    body.setColumnWidths({84, 72, 72});

    std::vector<QuoteRealTimeMarket> records = {tabletest::record("600000", 1, "浦发银行", 10.0f),
                                                tabletest::record("600036", 1, "招商银行", 30.0f, 30.0f)};
    tabletest::deliver(table, records);
    auto texts = textsOf(body);
    ASSERT_NE(findText(texts, "浦发银行"), nullptr);
    ASSERT_NE(findText(texts, "10.00"), nullptr);
    EXPECT_LT(findText(texts, "浦发银行")->position.x(), 84);
    EXPECT_GT(findText(texts, "10.00")->position.x(), 84);
    EXPECT_TRUE(near(paintOf(body).pixelColor(86, 2), kBackground));

    body.now = 100;
    records[0].close = 10.5f;
    tabletest::deliver(table, records);
    texts = textsOf(body);
    ASSERT_NE(findText(texts, "10.50"), nullptr);
    EXPECT_EQ(findText(texts, "10.00"), nullptr);
    const QImage image = paintOf(body);
    EXPECT_TRUE(near(image.pixelColor(86, 2), blend(kBackground, QColor(0xFF, 0x3D, 0x3D, 0x40), 1.0)));
    EXPECT_TRUE(near(image.pixelColor(86, kRowHeight + 2), kBackground));  // the other security did not move
}

}  // namespace
