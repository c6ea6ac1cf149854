// The ratio, mark, text and composite figures driven the way the user
// drives them: through the chart's paint board, its menu and its file.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSignalSpy>

#include "FigureScene.h"
#include "paint/CPaintBoard.h"
#include "paint/CPaintText.h"
#include "paint/CPaintTrendLine.h"
#include "paint/CPaintUpArrow.h"

using namespace painttest;

namespace {

template <typename T>
T* onlyFigure(CPaintBoard* board) {
    if (board->figures().size() != 1)
        return nullptr;
    return dynamic_cast<T*>(board->figures().front());
}

}  // namespace

// One click places the text; the menu opens its dialog with the editor's
// handle, text, colour and font; the dialog's answer edits it; the file
// keeps it.
TEST(FiguresOnTheBoard, TextPlacedEditedSavedAndLoaded) {
    FigureScene scene;
    QChart* chart = scene.chart();
    CPaintBoard* board = chart->paintBoard();
    ASSERT_TRUE(board);
    QSignalSpy completed(board, &CPaintBoard::paintComplete);
    chart->setPaintBoardActive(true);
    chart->setPaintBoardQChart(QStringLiteral("CPaintText"));
    const int x = scene.barX(8), y = scene.priceY(12.0f);
    EXPECT_TRUE(chart->onLButtonDown(0, x, y));
    EXPECT_EQ(completed.count(), 1);
    chart->onLButtonUp(0, x, y);
    CPaintText* text = onlyFigure<CPaintText>(board);
    ASSERT_TRUE(text);

    const QPoint inside = text->box().center();
    chart->onMousePaintBoard(0, inside.x(), inside.y());
    ASSERT_EQ(board->currentFigure(), text);
    QSignalSpy menu(chart, &QChart::showPaintBoardMenu);
    EXPECT_TRUE(chart->onRButtonDown(0, inside.x(), inside.y()));
    ASSERT_EQ(menu.count(), 1);
    EXPECT_EQ(menu.at(0).at(1).toString(), QStringLiteral("text"));

    QSignalSpy dialog(chart, &QChart::showTextDlg);
    chart->setStyleCommand(2, 0);
    ASSERT_EQ(dialog.count(), 1);
    const uint handle = dialog.at(0).at(1).toUInt();
    EXPECT_EQ(handle, text->editorHandle());
    EXPECT_EQ(dialog.at(0).at(2).toString(), QStringLiteral("请输入文字"));
    EXPECT_EQ(dialog.at(0).at(4).toString(), CPaintText::initialFont().toString());

    QFont font = CPaintText::initialFont();
    font.setPixelSize(18);
    chart->setPaintBoardEditText(handle, QStringLiteral("放量突破"), QStringLiteral("#ff0000"), font.toString());
    EXPECT_EQ(text->text(), QStringLiteral("放量突破"));
    EXPECT_EQ(text->font().pixelSize(), 18);
    EXPECT_EQ(text->color(), 0xFF0000u);

    // Saved under a security of its own, so the other scenes (all on
    // 600000) start without it.
    ASSERT_TRUE(chart->savePaintData(QStringLiteral("600999"), 1, 0));
    chart->parsePaintData(QStringLiteral("600999"), 1, 0);
    CPaintText* loaded = onlyFigure<CPaintText>(board);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->text(), QStringLiteral("放量突破"));
    EXPECT_EQ(loaded->font().pixelSize(), 18);
    EXPECT_EQ(loaded->color(), 0xFF0000u);
    EXPECT_EQ(loaded->startAnchor().index, 8);
}

// Press, drag and release give the first leg; the end follows the mouse
// until the next click; the golden levels then stand from the end point.
TEST(FiguresOnTheBoard, TrendLineByPressDragAndClick) {
    FigureScene scene;
    QChart* chart = scene.chart();
    CPaintBoard* board = chart->paintBoard();
    QSignalSpy completed(board, &CPaintBoard::paintComplete);
    chart->setPaintBoardActive(true);
    chart->setPaintBoardQChart(QStringLiteral("CPaintTrendLine"));
    EXPECT_TRUE(chart->onLButtonDown(0, scene.barX(5), scene.priceY(11.0f)));
    chart->onMousePaintBoard(1, scene.barX(15), scene.priceY(12.5f));
    chart->onLButtonUp(0, scene.barX(15), scene.priceY(12.5f));
    CPaintTrendLine* trend = onlyFigure<CPaintTrendLine>(board);
    ASSERT_TRUE(trend);
    EXPECT_TRUE(board->isAwaitingThird());
    EXPECT_EQ(completed.count(), 0);
    chart->onMousePaintBoard(0, scene.barX(22), scene.priceY(11.2f));
    EXPECT_EQ(trend->endAnchor().index, 22);
    chart->onMousePaintBoard(0, scene.barX(25), scene.priceY(11.5f));
    EXPECT_TRUE(chart->onLButtonDown(0, scene.barX(25), scene.priceY(11.5f)));
    chart->onLButtonUp(0, scene.barX(25), scene.priceY(11.5f));
    EXPECT_EQ(completed.count(), 1);
    EXPECT_EQ(trend->startAnchor().index, 5);
    EXPECT_EQ(trend->midAnchor().index, 15);
    EXPECT_EQ(trend->endAnchor().index, 25);

    // The chart paints the board's layer: the projection's top level spans the pane.
    QImage image(720, 420, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    board->paint(&painter, scene.pane().rect);
    painter.end();
    const QRect pane = scene.pane().rect;
    const int top = trend->goldenSplit().linePosition(5);
    int lit = 0;
    for (int px = pane.left(); px <= pane.right(); ++px)
        lit += QColor(image.pixel(px, top)) != QColor(Qt::black) ? 1 : 0;
    EXPECT_EQ(lit, pane.width());
}

// The menu's colour command reaches the arrow, whose next paint turns it
// red again.
TEST(FiguresOnTheBoard, ArrowStaysRedAfterTheColourCommand) {
    FigureScene scene;
    QChart* chart = scene.chart();
    CPaintBoard* board = chart->paintBoard();
    chart->setPaintBoardActive(true);
    chart->setPaintBoardQChart(QStringLiteral("CPaintUpArrow"));
    const int x = scene.barX(10), y = scene.priceY(11.0f);
    chart->onLButtonDown(0, x, y);
    chart->onLButtonUp(0, x, y);
    CPaintUpArrow* arrow = onlyFigure<CPaintUpArrow>(board);
    ASSERT_TRUE(arrow);
    chart->onMousePaintBoard(0, x, y + 2);
    ASSERT_EQ(board->currentFigure(), arrow);
    EXPECT_TRUE(chart->onRButtonDown(0, x, y + 2));
    chart->setStyleCommand(0, 0x0000FF);

    QImage image(720, 420, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    board->paint(&painter, scene.pane().rect);
    painter.end();
    const QPoint p = arrow->startPoint();
    EXPECT_EQ(QColor(image.pixel(p.x(), p.y() - 5)), QColor(255, 0, 0));  // the head, above the handle
    EXPECT_EQ(arrow->color(), 0xFF0000u);
}
