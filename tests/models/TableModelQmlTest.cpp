// The quote table as the views see it: created by type name from QML and
// shown by a TableView whose delegates bind to the role names; an in-place
// update reaches the bound cells.

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>

#include <memory>
#include <vector>

#include "QuoteTestSupport.h"
#include "TableTestSupport.h"
#include "app/QmlTypes.h"
#include "models/TableModel.h"

namespace {

// Builds a window from inline QML: a TableModel under a TableView whose delegates bind to the role
// names text_, color_, isrun_ and align_. Each delegate stores itself in cells under "row,column",
// and cell() joins its text, colour, flash flag and alignment with "|", or returns "none" while
// that delegate does not exist. At 2400 wide with delegates 100 wide, all of mode 4's 20 columns
// fit, so each gets a delegate.
const char* const kView = R"(
    import QtQuick 2.15
    import QtQuick.Window 2.15
    import TableModel 1.0
    Window {
        width: 2400; height: 200; visible: true
        property var cells: ({})
        property alias table: quotes
        property string head: quotes.fixedHead.join(",")
        property int shownRows: quotes.fixedRow.length
        function cell(row, column) {
            var d = cells[row + "," + column]
            return d ? [d.text, d.color, d.flashing, d.align].join("|") : "none"
        }
        TableModel { id: quotes }
        TableView {
            anchors.fill: parent
            model: quotes
            delegate: Item {
                implicitWidth: 100; implicitHeight: 20
                property string text: text_
                property string color: color_
                property bool flashing: isrun_
                property int align: align_
                Component.onCompleted: cells[row + "," + column] = this
            }
        }
    })";

TEST(TableModelQmlTest, DelegatesFollowTheRolesByName) {
    // Registration comes before setData so the import in kView can resolve when the component
    // compiles.
    registerQmlTypes();
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(kView, QUrl());
    std::unique_ptr<QObject> root(component.create());
    ASSERT_TRUE(root) << component.errorString().toStdString();
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    ASSERT_NE(window, nullptr);
    // Reached through the table alias, this is the very model instance the TableView shows.
    auto* table = root->property("table").value<TableModel*>();
    ASSERT_NE(table, nullptr);
    QAbstractItemModelTester tester(table, QAbstractItemModelTester::FailureReportingMode::Fatal);

    table->initHeader(4);
    table->setFixedColumn(2);
    // The head property follows fixedHead through its binding.
    EXPECT_EQ(root->property("head").toString(), QStringLiteral("序号,代码"));
    std::vector<QuoteRealTimeMarket> records = {tabletest::record("600000", 1, "浦发银行", 10.25f),
                                                tabletest::record("000001", 2, "平安银行", 9.5f)};
    tabletest::deliver(*table, records);
    EXPECT_EQ(root->property("shownRows").toInt(), 2);

    auto cell = [&](int row, int column) {
        QVariant text;
        QMetaObject::invokeMethod(root.get(), "cell", Q_RETURN_ARG(QVariant, text), Q_ARG(QVariant, row),
                                  Q_ARG(QVariant, column));
        return text.toString();
    };
    // TableView creates its delegates after deliver returns, so the test waits for the delegate at
    // row 1, column 3 before reading any cell.
    ASSERT_TRUE(quotetest::waitUntil([&] { return cell(1, 3) != "none"; }));
    EXPECT_EQ(cell(0, 2), QStringLiteral("浦发银行|#F5BE4A|false|1"));
    EXPECT_EQ(cell(1, 3), QStringLiteral("9.50|#0FC351|false|2"));

    records[1].close = 9.6f;  // same rows: updated in place
    tabletest::deliver(*table, records);
    // The same codes in the same order update in place: the delegate stored earlier is still in
    // cells, its bindings now read "9.60", and the changed price makes it flash.
    EXPECT_EQ(cell(1, 3), QStringLiteral("9.60|#0FC351|true|2"));
}

}  // namespace
