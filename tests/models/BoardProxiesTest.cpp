// The row-page proxy and the column proxy of the quote boards over plain
// table models, each with the model tester attached in fatal mode.

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QStandardItemModel>

#include <memory>
#include <vector>

#include "app/QmlTypes.h"
#include "models/QPageModelSorter.h"
#include "models/QTableModelProxy.h"

namespace {

// Cell (r, c) holds "r:c", so every passed-on cell names its source.
class Table : public QStandardItemModel {
public:
    Table(int rows, int columns) : QStandardItemModel(rows, columns) {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) setItem(r, c, new QStandardItem(QStringLiteral("%1:%2").arg(r).arg(c)));
    }
    // A reset that keeps the cells, as a quote table resets for a new page.
    void reset() {
        beginResetModel();
        endResetModel();
    }
};

QString cell(const QAbstractItemModel& model, int row, int column) {
    return model.data(model.index(row, column)).toString();
}

// The source rows a page proxy passes on, read from the first column.
std::vector<int> sourceRows(const QAbstractItemModel& proxy) {
    std::vector<int> rows;
    for (int r = 0; r < proxy.rowCount(); ++r) rows.push_back(cell(proxy, r, 0).section(':', 0, 0).toInt());
    return rows;
}

// The source columns a column proxy passes on, read from its first row.
std::vector<int> sourceColumns(const QAbstractItemModel& proxy) {
    std::vector<int> columns;
    for (int c = 0; c < proxy.columnCount(); ++c) columns.push_back(cell(proxy, 0, c).section(':', 1, 1).toInt());
    return columns;
}

using Tester = QAbstractItemModelTester;
constexpr auto kFatal = QAbstractItemModelTester::FailureReportingMode::Fatal;

TEST(QPageModelSorterTest, PassesTheRowsOfItsPage) {
    const struct {
        int start, size;
        std::vector<int> rows;
    } cases[] = {
        {5, 3, {5, 6, 7}},
        {9, 3, {9}},       // the page runs past the end
        {0, 0, {}},        // no page size, no rows
        {0, 10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {12, 3, {}},       // past the end
        {-2, 4, {0, 1}},
        {2147483600, 2147483600, {}},  // a start near the limit does not wrap round
    };
    for (const auto& c : cases) {
        Table source(10, 3);
        QPageModelSorter page;
        page.setStartIndex(c.start);
        page.setPageSize(c.size);
        page.setSourceModel(&source);
        Tester tester(&page, kFatal);
        EXPECT_EQ(sourceRows(page), c.rows) << c.start << "+" << c.size;
        EXPECT_EQ(page.count(), int(c.rows.size()));
        EXPECT_EQ(page.srcCount(), 10);
        EXPECT_EQ(page.property("count").toInt(), int(c.rows.size()));
    }
}

TEST(QPageModelSorterTest, WritingStoresOnlyAndUpdateShowAppliesTheNewPage) {
    Table source(10, 2);
    QPageModelSorter page;
    EXPECT_EQ(page.startIndex(), 0);
    EXPECT_EQ(page.pageSize(), 0);
    EXPECT_EQ(page.selectIndex(), -1);
    EXPECT_EQ(page.srcCount(), 0) << "without a source: the proxy's own count";
    page.setPageSize(3);
    page.setSourceModel(&source);
    Tester tester(&page, kFatal);
    ASSERT_EQ(sourceRows(page), (std::vector<int>{0, 1, 2}));

    QSignalSpy start(&page, &QPageModelSorter::startIndexChanged);
    QSignalSpy size(&page, &QPageModelSorter::pageSizeChanged);
    QSignalSpy selected(&page, &QPageModelSorter::selectIndexChanged);
    QSignalSpy count(&page, &QPageModelSorter::countChanged);
    QSignalSpy srcCount(&page, &QPageModelSorter::srcCountChanged);
    QSignalSpy reset(&page, &QAbstractItemModel::modelReset);

    EXPECT_TRUE(page.setProperty("startIndex", 5));
    EXPECT_TRUE(page.setProperty("selectIndex", 6));
    EXPECT_EQ(page.property("startIndex").toInt(), 5) << "read back at once";
    EXPECT_EQ(page.property("selectIndex").toInt(), 6);
    EXPECT_EQ(sourceRows(page), (std::vector<int>{0, 1, 2})) << "the rows wait for a reset";

    page.updateShow();
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(sourceRows(page), (std::vector<int>{5, 6, 7}));

    source.reset();
    page.setPageSize(1);
    source.reset();
    EXPECT_EQ(sourceRows(page), (std::vector<int>{5})) << "a reset of the source applies the page too";

    for (QSignalSpy* spy : {&start, &size, &selected, &count, &srcCount}) EXPECT_EQ(spy->count(), 0);
}

TEST(QPageModelSorterTest, NeverSorts) {
    QStandardItemModel source;
    for (const char* text : {"c", "a", "b"}) source.appendRow(new QStandardItem(QString::fromLatin1(text)));
    QPageModelSorter page;
    page.setPageSize(3);
    page.setSourceModel(&source);
    Tester tester(&page, kFatal);
    EXPECT_EQ(cell(page, 0, 0), "c");
    EXPECT_EQ(cell(page, 2, 0), "b");
}

class QTableModelProxyTest : public ::testing::Test {
protected:
    // A proxy over `source` with its window and style set before it filters.
    std::unique_ptr<QTableModelProxy> proxy(int start, int end, int style) {
        auto p = std::make_unique<QTableModelProxy>();
        p->setStartColumn(start);
        p->setEndColumn(end);
        p->setStyle(style);
        p->setSourceModel(&source);
        new Tester(p.get(), kFatal, p.get());  // goes with the proxy
        return p;
    }

    Table source{40, 23};  // a full board: 23 columns, 40 rows
};

TEST_F(QTableModelProxyTest, BodyAndHeaderRowsOverAFullBoard) {
    const struct {
        int start, end, style;
        int rows;
        std::vector<int> columns;
    } cases[] = {
        {0, 22, QTableModelProxy::HeaderStyle, 23, {}},
        {0, 22, QTableModelProxy::BodyStyle, 40, {}},
        {2, 2, QTableModelProxy::BodyStyle, 40, {2}},
        {2, 2, QTableModelProxy::HeaderStyle, 1, {2}},
        {0, 1, QTableModelProxy::BodyStyle, 40, {0, 1}},        // the fixed part
        {0, 1, QTableModelProxy::HeaderStyle, 2, {0, 1}},
        {2, 22, QTableModelProxy::HeaderStyle, 21, {}},          // the scrolling part
        {20, 30, QTableModelProxy::BodyStyle, 40, {20, 21, 22}}, // a window past the last column
        {0, 0, QTableModelProxy::BodyStyle, 40, {0}},            // as constructed
    };
    for (const auto& c : cases) {
        auto p = proxy(c.start, c.end, c.style);
        EXPECT_EQ(p->rowCount(), c.rows) << c.start << ".." << c.end << " style " << c.style;
        if (!c.columns.empty()) EXPECT_EQ(sourceColumns(*p), c.columns) << c.start << ".." << c.end;
    }
    auto scrolling = proxy(2, 22, QTableModelProxy::HeaderStyle);
    EXPECT_EQ(scrolling->columnCount(), 21);
    EXPECT_EQ(cell(*scrolling, 0, 0), "0:2") << "header row i stands for source column start + i";
    EXPECT_EQ(scrolling->rowCount(scrolling->index(0, 0)), 0);
}

TEST_F(QTableModelProxyTest, AWindowWrittenLaterAppliesAtTheSourceResetOrAtUpdateShow) {
    auto body = proxy(0, 0, QTableModelProxy::BodyStyle);
    auto header = proxy(0, 0, QTableModelProxy::HeaderStyle);
    QSignalSpy notified(body.get(), &QTableModelProxy::startColumnChanged);

    // Written after the source's reset: the window waits.
    for (QTableModelProxy* p : {body.get(), header.get()}) {
        EXPECT_TRUE(p->setProperty("startColumn", 2));
        EXPECT_TRUE(p->setProperty("endColumn", 4));
    }
    EXPECT_EQ(body->property("startColumn").toInt(), 2);
    EXPECT_EQ(sourceColumns(*body), (std::vector<int>{0}));
    EXPECT_EQ(header->rowCount(), 1);

    // A view that set it while the source held data applies it at once.
    body->updateShow();
    EXPECT_EQ(sourceColumns(*body), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(header->rowCount(), 1) << "the other proxy is untouched";

    // The next reset of the source applies it everywhere.
    source.reset();
    EXPECT_EQ(header->rowCount(), 3);
    body->setEndColumn(3);
    header->setEndColumn(3);
    source.reset();
    EXPECT_EQ(sourceColumns(*body), (std::vector<int>{2, 3}));
    EXPECT_EQ(header->rowCount(), 2);

    body->setStyle(QTableModelProxy::HeaderStyle);
    body->updateShow();
    EXPECT_EQ(body->rowCount(), 2) << "the style takes effect with the reset";
    EXPECT_EQ(notified.count(), 0) << "the proxy never emits its notify signals";
}

// Before a board's first reply its model has the header's columns but no
// rows: the header proxy still counts the columns; its cells have no data
// (a view reads the header texts from the table model).
TEST(QTableModelProxyHeaderTest, AnEmptyBoardStillHasItsHeaderCells) {
    Table empty(0, 23);
    QTableModelProxy header;
    header.setStyle(QTableModelProxy::HeaderStyle);
    header.setStartColumn(2);
    header.setEndColumn(22);
    header.setSourceModel(&empty);
    EXPECT_EQ(header.rowCount(), 21);
    EXPECT_FALSE(header.index(0, 0).isValid());
    EXPECT_FALSE(header.data(header.index(5, 0)).isValid());

    QTableModelProxy noSource;
    noSource.setStyle(QTableModelProxy::HeaderStyle);
    EXPECT_EQ(noSource.rowCount(), 0);
}

// How a quote table view draws its scrolling header: a Repeater over a
// header proxy, each cell reading the table model's header at
// startColumn + index.
TEST(QTableModelProxyQmlTest, AHeaderRowHasOneCellPerShownColumn) {
    registerQmlTypes();
    Table table(40, 23);
    QQmlEngine engine;
    engine.rootContext()->setContextProperty("table", &table);
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick 2.15
        import QTableModelProxy 1.0
        Row {
            property alias cells: cells
            QTableModelProxy { id: header; style: 1; startColumn: 2; endColumn: 22; sourceModel: table }
            Repeater {
                id: cells
                model: header
                Text { text: table.data(table.index(0, header.startColumn + index)) }
            }
        })", QUrl());
    std::unique_ptr<QObject> row(component.create());
    ASSERT_TRUE(row) << component.errorString().toStdString();
    QObject* cells = row->property("cells").value<QObject*>();
    ASSERT_EQ(cells->property("count").toInt(), 21);
    QQuickItem* first = nullptr;
    QQuickItem* last = nullptr;
    QMetaObject::invokeMethod(cells, "itemAt", Q_RETURN_ARG(QQuickItem*, first), Q_ARG(int, 0));
    QMetaObject::invokeMethod(cells, "itemAt", Q_RETURN_ARG(QQuickItem*, last), Q_ARG(int, 20));
    ASSERT_TRUE(first && last);
    EXPECT_EQ(first->property("text").toString(), "0:2");
    EXPECT_EQ(last->property("text").toString(), "0:22");
}

}  // namespace
