// The paint board: its mouse state machine, menu commands, text edits,
// clearing with the protected figure, the restricted tool and the files.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QSignalSpy>


#include "PaintTestSupport.h"
#include "TestFigures.h"
#include "paint/CPaintBoard.h"
#include "util/HFileIO.h"

using namespace painttest;

namespace {

// Flag values passed as the first argument of onMousePaintBoard: kHeld means the left button is
// down, so the move drags; kFree means plain hovering. The tests below show that the board treats
// the two differently, for example in the three-point tool's wait for its third click.
constexpr uint kHeld = 1;
constexpr uint kFree = 0;

// Each test gets a fresh PaintChart with its board wired up in SetUp. Members are destroyed in
// reverse order of declaration, so protectedFigure, declared before chart, is destroyed after the
// chart and the board that may still list it.
class PaintBoardTest : public ::testing::Test {
protected:
    // SetUp installs the shared test registry, so tool names such as "TestBox" resolve. It also
    // installs a permission check and activates the board. An inactive board ignores pointer
    // events, so without the activation every drawing test would see false returns and no figures.
    void SetUp() override {
        board = chart->paintBoard();
        board->setRegistry(&testRegistry());
        // The lambda reads `granted` each time it is called and records the right id and name it
        // was asked about. This lets a test flip `granted` between two tool selections and then
        // inspect what was requested.
        board->setPermissionCheck([this](const QString& id, const QString& name) {
            askedRight = id;
            askedName = name;
            return granted;
        });
        board->setPaintBoardActive(true);
    }

    // Raw pixel inside slot `bar` (1 pixel right of its centre, so snapping shows).
    int rawX(int bar) const { return chart.xOfBar(bar) + 1; }

    // Draws a box from bar b1 to bar b2 at the given rows with the tool.
    // The pointer first leaves every figure, as it does on its way to the
    // tool palette; a press while a figure is current edits that figure.
    CPaintMethodBase* drawBox(int b1, int y1, int b2, int y2, const char* tool = "TestBox") {
        // Leaving every figure first matters: if a figure were still current under the pointer,
        // the press would edit it instead of starting a new one.
        moveAway();
        // The tool is picked again on every call because the board drops its creator once a figure
        // completes, giving one figure per selection.
        chart->setPaintBoardQChart(tool);
        // Press at b1, drag with the button held, release at b2. A two-point tool completes on the
        // release. A three-point tool is only waiting for its third click afterwards, and callers
        // finish it themselves.
        chart->onLButtonDown(0, rawX(b1), y1);
        chart->onMousePaintBoard(kHeld, rawX(b2), y2);
        chart->onLButtonUp(0, rawX(b2), y2);
        // Returns the most recently added figure, or nullptr when nothing was created, for example
        // when the press was refused.
        return board->figures().empty() ? nullptr : board->figures().back();
    }

    // Parks the pointer two pixels inside the bottom-right corner of the chart, a spot the tests
    // keep free of figures, so the current figure becomes nullptr.
    void moveAway() { chart->onMousePaintBoard(kFree, kLeft + kWidth - 2, kTop + kHeight - 2); }

    std::unique_ptr<BoxFigure> protectedFigure = std::make_unique<BoxFigure>();  // outlives the chart
    PaintChart chart;
    CPaintBoard* board = nullptr;
    bool granted = true;
    QString askedRight, askedName;
};

// Traces the whole two-point lifecycle: the figure is created on the press, its end follows the
// drag, it completes on the release, and afterwards a press with no tool is a plain click again.
TEST_F(PaintBoardTest, PressDragReleaseDrawsATwoPointFigureAtBarCentres) {
    QSignalSpy complete(board, &CPaintBoard::paintComplete);
    chart->setPaintBoardQChart("TestBox");
    // The press returns true because the board consumed it. rawX(190) lies one pixel right of the
    // bar centre, and the stored start is xOfBar(190), which shows that the x is snapped to the
    // bar centre while y stays raw.
    EXPECT_TRUE(chart->onLButtonDown(0, rawX(190), 100));
    ASSERT_EQ(board->figures().size(), 1u);
    CPaintMethodBase* figure = board->figures().front();
    EXPECT_TRUE(board->isDrawing());
    EXPECT_EQ(figure->startPoint(), QPoint(chart.xOfBar(190), 100));
    // A new figure is attached to the chart and takes the pane's rectangle as its drawing area.
    EXPECT_EQ(figure->chart(), chart.chart());
    EXPECT_EQ(figure->rect(), chart.paneRect());

    EXPECT_TRUE(chart->onMousePaintBoard(kHeld, rawX(200), 200));
    EXPECT_EQ(figure->endPoint(), QPoint(chart.xOfBar(200), 200));
    // The end anchor stores the bar index, 200, and the saved files and reloads rely on it.
    EXPECT_EQ(figure->endAnchor().index, 200);
    EXPECT_EQ(complete.count(), 0);

    // The release returns false even though it completes the figure. paintComplete fires once and
    // carries the figure pointer as void*.
    EXPECT_FALSE(chart->onLButtonUp(0, rawX(200), 200));
    ASSERT_EQ(complete.count(), 1);
    EXPECT_EQ(complete.at(0).at(0).value<void*>(), static_cast<void*>(figure));
    EXPECT_FALSE(board->hasCreator());  // one figure per selection
    EXPECT_FALSE(board->isDrawing());

    moveAway();  // nothing under the pointer any more
    EXPECT_EQ(board->currentFigure(), nullptr);
    // Without a tool the press is not consumed and no second figure appears.
    EXPECT_FALSE(chart->onLButtonDown(0, rawX(230), 300));  // a plain click again
    EXPECT_EQ(board->figures().size(), 1u);
}

// A one-click tool completes on the press itself: paintComplete fires, the creator is dropped and
// no drawing state remains, so the matching release has nothing left to finish.
TEST_F(PaintBoardTest, OneClickFigureCompletesOnThePress) {
    QSignalSpy complete(board, &CPaintBoard::paintComplete);
    chart->setPaintBoardQChart("TestOneClick");
    EXPECT_TRUE(chart->onLButtonDown(0, rawX(190), 100));
    EXPECT_EQ(complete.count(), 1);
    EXPECT_FALSE(board->hasCreator());
    EXPECT_FALSE(board->isDrawing());
    chart->onLButtonUp(0, rawX(190), 100);
    EXPECT_EQ(complete.count(), 1);  // the release does not finish it twice
}

// A three-point tool uses the press and drag for start and mid, with no end yet. The release
// switches the board to awaiting its third point, and free moves then drive the end point. The
// next press fixes the end point.
TEST_F(PaintBoardTest, ThreePointFigureTakesADragThenAClick) {
    QSignalSpy complete(board, &CPaintBoard::paintComplete);
    chart->setPaintBoardQChart("TestThreePoint");
    EXPECT_TRUE(chart->onLButtonDown(0, rawX(190), 100));
    CPaintMethodBase* figure = board->figures().front();
    EXPECT_TRUE(chart->onMousePaintBoard(kHeld, rawX(195), 150));
    EXPECT_EQ(figure->midPoint(), QPoint(chart.xOfBar(195), 150));
    EXPECT_FALSE(figure->hasEndPoint());
    chart->onLButtonUp(0, rawX(195), 150);
    EXPECT_TRUE(board->isAwaitingThird());
    EXPECT_EQ(complete.count(), 0);

    // Between release and click the end point follows the pointer.
    EXPECT_TRUE(chart->onMousePaintBoard(kFree, rawX(200), 120));
    EXPECT_EQ(figure->endPoint(), QPoint(chart.xOfBar(200), 120));
    EXPECT_TRUE(chart->onMousePaintBoard(kFree, rawX(205), 110));
    EXPECT_EQ(figure->endPoint(), QPoint(chart.xOfBar(205), 110));

    EXPECT_TRUE(chart->onLButtonDown(0, rawX(205), 110));
    EXPECT_FALSE(board->isAwaitingThird());
    // After the closing press, a one-pixel held move from 205,110 to 206,111 leaves the end at bar
    // 205, row 110, so a slight wobble while the button goes down cannot pull the figure away.
    EXPECT_TRUE(chart->onMousePaintBoard(kHeld, rawX(206), 111));  // a wobble does not fling the figure
    EXPECT_EQ(figure->endPoint(), QPoint(chart.xOfBar(205), 110));
    chart->onLButtonUp(0, rawX(206), 111);
    EXPECT_EQ(complete.count(), 1);
}

// The first box covers bars 190 to 210 and rows 100 to 300. The second covers bars 200 to 205 and
// rows 150 to 160, so its start handle sits inside the first box's body.
TEST_F(PaintBoardTest, HoverPicksHandlesBeforeBodiesAndRawPointsDecide) {
    CPaintMethodBase* first = drawBox(190, 100, 210, 300);
    auto* firstBox = static_cast<BoxFigure*>(first);
    CPaintMethodBase* second = drawBox(200, 150, 205, 160);
    moveAway();
    EXPECT_FALSE(first->isHovered());
    EXPECT_FALSE(second->isHovered());

    // The second figure's start handle lies inside the first figure's body.
    const QPoint handle = second->startPoint();
    // Hover moves return false even when they change the current figure. At an offset of (2, 2)
    // from the handle, the second figure wins although the point also lies in the first figure's
    // body.
    EXPECT_FALSE(chart->onMousePaintBoard(kFree, handle.x() + 2, handle.y() + 2));
    EXPECT_EQ(board->currentFigure(), second);
    EXPECT_TRUE(second->isHovered());
    // Snapped to the bar centre the raw point would hit; raw it misses.
    chart->onMousePaintBoard(kFree, handle.x() + 3, handle.y());
    EXPECT_EQ(board->currentFigure(), first);
    EXPECT_FALSE(second->isHovered());

    // hoverChanges counts the hover transitions of the test box. Leaving it adds exactly one.
    const int changes = firstBox->hoverChanges;
    moveAway();
    EXPECT_EQ(board->currentFigure(), nullptr);
    EXPECT_EQ(firstBox->hoverChanges, changes + 1);
}

// Pressing on the start handle moves only the start point, snapped to bar 185 with y = 90, and the
// end stays at bar 200. Pressing in the body moves both ends.
TEST_F(PaintBoardTest, DraggingAHandleOrTheBodyEditsTheCurrentFigure) {
    CPaintMethodBase* figure = drawBox(190, 100, 200, 200);
    const QPoint start = figure->startPoint();
    chart->onMousePaintBoard(kFree, start.x(), start.y());
    ASSERT_EQ(board->currentFigure(), figure);
    EXPECT_TRUE(chart->onLButtonDown(0, start.x(), start.y()));
    EXPECT_TRUE(chart->onMousePaintBoard(kHeld, rawX(185), 90));
    EXPECT_EQ(figure->startPoint(), QPoint(chart.xOfBar(185), 90));
    EXPECT_EQ(figure->endPoint(), QPoint(chart.xOfBar(200), 200));
    chart->onLButtonUp(0, rawX(185), 90);

    // Body: press inside, drag two bars right and 20 rows down.
    const QPoint inside(chart.xOfBar(192), 150);
    chart->onMousePaintBoard(kFree, inside.x(), inside.y());
    ASSERT_EQ(board->currentFigure(), figure);
    chart->onLButtonDown(0, inside.x(), inside.y());
    // Body drag of 2 * kPitch right and 20 rows down: the start anchor goes from 185 to 187, the
    // end anchor from 200 to 202, and the start y from 90 to 110.
    chart->onMousePaintBoard(kHeld, inside.x() + 2 * kPitch, inside.y() + 20);
    EXPECT_EQ(figure->startAnchor().index, 187);
    EXPECT_EQ(figure->endAnchor().index, 202);
    EXPECT_EQ(figure->startPoint().y(), 110);
    chart->onLButtonUp(0, inside.x() + 2 * kPitch, inside.y() + 20);
}

// x = 20 lies in the left label margin, outside the pane of the first figure. Press, hover and
// right press there all return false and change nothing, so the current figure and the picked tool
// survive.
TEST_F(PaintBoardTest, PositionsOutsideTheFirstFiguresPaneAreNotTaken) {
    CPaintMethodBase* figure = drawBox(190, 100, 200, 200);
    chart->onMousePaintBoard(kFree, figure->startPoint().x(), figure->startPoint().y());
    ASSERT_EQ(board->currentFigure(), figure);
    chart->setPaintBoardQChart("TestBox");
    EXPECT_FALSE(chart->onLButtonDown(0, 20, 100));  // the left label margin
    EXPECT_FALSE(chart->onMousePaintBoard(kFree, 20, 100));
    EXPECT_FALSE(chart->onRButtonDown(0, 20, 100));
    EXPECT_EQ(board->currentFigure(), figure);
    EXPECT_TRUE(board->hasCreator());
}

// When the pointer leaves during a drag, the figure completes as a release would. When it leaves
// while only hovering, nothing completes, the tool is kept and the hover is cleared.
TEST_F(PaintBoardTest, LeavingEndsADragButAPassingPointerFinishesNothing) {
    QSignalSpy complete(board, &CPaintBoard::paintComplete);
    chart->setPaintBoardQChart("TestBox");
    chart->onLButtonDown(0, rawX(190), 100);
    chart->onMousePaintBoard(kHeld, rawX(200), 200);
    chart->onLButtonLeave(0, rawX(200), 200);
    EXPECT_EQ(complete.count(), 1);
    EXPECT_EQ(board->currentFigure(), nullptr);
    EXPECT_FALSE(board->isDrawing());

    CPaintMethodBase* figure = board->figures().front();
    chart->setPaintBoardQChart("TestBox");
    chart->onMousePaintBoard(kFree, figure->startPoint().x(), figure->startPoint().y());
    ASSERT_EQ(board->currentFigure(), figure);
    chart->onLButtonLeave(0, figure->startPoint().x(), figure->startPoint().y());
    EXPECT_EQ(complete.count(), 1);
    EXPECT_TRUE(board->hasCreator());  // the picked tool survives
    EXPECT_EQ(board->currentFigure(), nullptr);
    EXPECT_FALSE(figure->isHovered());
}

// Once the board is inactive, hover, left press and right press all return false, even on a figure
// that was current.
TEST_F(PaintBoardTest, AnInactiveBoardTakesNoPointerEvents) {
    CPaintMethodBase* figure = drawBox(190, 100, 200, 200);
    chart->onMousePaintBoard(kFree, figure->startPoint().x(), figure->startPoint().y());
    board->setPaintBoardActive(false);
    EXPECT_FALSE(chart->onMousePaintBoard(kFree, rawX(230), 300));
    EXPECT_FALSE(chart->onLButtonDown(0, figure->startPoint().x(), figure->startPoint().y()));
    EXPECT_FALSE(chart->onRButtonDown(0, figure->startPoint().x(), figure->startPoint().y()));
}

// A right click on a hovered figure emits showPaintBoardMenu with the chart, the figure kind
// "line" and the raw point. It makes that figure the menu figure and clears the current figure.
TEST_F(PaintBoardTest, RightClickMenuBlocksNewFiguresUntilColourOrDelete) {
    QSignalSpy menu(chart.chart(), &QChart::showPaintBoardMenu);
    CPaintMethodBase* figure = drawBox(190, 100, 200, 200);
    const QPoint start = figure->startPoint();
    chart->onMousePaintBoard(kFree, start.x() + 1, start.y() + 1);
    EXPECT_TRUE(chart->onRButtonDown(0, start.x() + 1, start.y() + 1));
    ASSERT_EQ(menu.count(), 1);
    EXPECT_EQ(menu.at(0).at(0).value<QObject*>(), chart.chart());
    EXPECT_EQ(menu.at(0).at(1).toString(), "line");
    EXPECT_EQ(menu.at(0).at(2).toInt(), start.x() + 1);  // the raw point
    EXPECT_EQ(menu.at(0).at(3).toInt(), start.y() + 1);
    EXPECT_EQ(board->menuFigure(), figure);
    EXPECT_EQ(board->currentFigure(), nullptr);

    // While a menu figure is set, a press with a tool picked creates nothing. A pen command such
    // as 5 restyles the figure (style 3) and keeps the menu open.
    chart->setPaintBoardQChart("TestBox");
    EXPECT_FALSE(chart->onLButtonDown(0, rawX(230), 300));
    chart->setStyleCommand(5, 0);  // dotted: the menu figure stays
    EXPECT_EQ(figure->style(), 3);
    EXPECT_FALSE(chart->onLButtonDown(0, rawX(230), 300));
    EXPECT_EQ(board->figures().size(), 1u);

    // Command 0 applies the given colour and closes the menu. Only then does the press create a
    // second figure.
    chart->setStyleCommand(0, 0x00FF00);
    EXPECT_EQ(figure->color(), 0x00FF00u);
    EXPECT_EQ(board->menuFigure(), nullptr);
    EXPECT_TRUE(chart->onLButtonDown(0, rawX(230), 300));
    EXPECT_EQ(board->figures().size(), 2u);
}

// Hovering the figure again while its menu is open makes it current. Command 1 deletes it anyway
// and clears both the current and the menu pointer, so the next hover at the same spot finds
// nothing to touch.
TEST_F(PaintBoardTest, DeleteCommandRemovesTheFigureEvenWhenHoveredAgain) {
    CPaintMethodBase* keep = drawBox(230, 100, 240, 200);
    CPaintMethodBase* figure = drawBox(190, 100, 200, 200);
    const QPoint start = figure->startPoint();
    chart->onMousePaintBoard(kFree, start.x(), start.y());
    chart->onRButtonDown(0, start.x(), start.y());
    chart->onMousePaintBoard(kFree, start.x(), start.y());  // current again while the menu is open
    ASSERT_EQ(board->currentFigure(), figure);
    chart->setStyleCommand(1, 0);
    ASSERT_EQ(board->figures().size(), 1u);
    EXPECT_EQ(board->figures().front(), keep);
    EXPECT_EQ(board->currentFigure(), nullptr);
    EXPECT_EQ(board->menuFigure(), nullptr);
    chart->onMousePaintBoard(kFree, start.x(), start.y());  // no stale figure is touched
    EXPECT_EQ(board->currentFigure(), nullptr);
}

// command is the menu code sent through setStyleCommand. style and size are the expected values
// afterwards. menuKept says whether the figure is still the menu figure.
struct CommandCase {
    const char* name;
    int command;
    int style, size;
    bool menuKept;
};

// A parameterized fixture that reuses PaintBoardTest's SetUp, so every case starts with an active,
// wired board.
class StyleCommandTest : public PaintBoardTest, public ::testing::WithParamInterface<CommandCase> {};

// The figure starts at style 1, size 2, so each expectation shows what the command changed.
// Command 4 keeps style 1, 5 gives 3, and 6 to 8 set the size to 1 to 3. Command 2 on a box and
// the codes 3 and 9 change nothing. The pen's style always follows the figure's style number.
TEST_P(StyleCommandTest, ChangesThePenOfTheMenuFigure) {
    const CommandCase& c = GetParam();
    CPaintMethodBase* figure = drawBox(190, 100, 200, 200);
    figure->setStyle(1);
    figure->setSize(2);
    chart->onMousePaintBoard(kFree, figure->startPoint().x(), figure->startPoint().y());
    ASSERT_TRUE(chart->onRButtonDown(0, figure->startPoint().x(), figure->startPoint().y()));
    chart->setStyleCommand(c.command, 0);
    EXPECT_EQ(figure->style(), c.style);
    EXPECT_EQ(figure->size(), c.size);
    EXPECT_EQ(figure->pen().style(), c.style);
    EXPECT_EQ(board->menuFigure() == figure, c.menuKept);
}

// Each case's test name is taken from its name field.
INSTANTIATE_TEST_SUITE_P(Board, StyleCommandTest,
                         ::testing::Values(CommandCase{"Solid", 4, 1, 2, true}, CommandCase{"Dotted", 5, 3, 2, true},
                                           CommandCase{"Width1", 6, 1, 1, true}, CommandCase{"Width2", 7, 1, 2, true},
                                           CommandCase{"Width3", 8, 1, 3, true},
                                           CommandCase{"EditOnALineDoesNothing", 2, 1, 2, true},
                                           CommandCase{"UnknownThree", 3, 1, 2, true},
                                           CommandCase{"UnknownNine", 9, 1, 2, true}),
                         [](const ::testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

// A right click with neither tool nor figure is not consumed. With only a tool picked, the click
// is consumed and the tool is forgotten.
TEST_F(PaintBoardTest, RightClickWithOnlyAToolForgetsTheTool) {
    EXPECT_FALSE(chart->onRButtonDown(0, rawX(230), 300));
    chart->setPaintBoardQChart("TestBox");
    EXPECT_TRUE(chart->onRButtonDown(0, rawX(230), 300));
    EXPECT_FALSE(board->hasCreator());
}

// A text figure reports menu kind "text". Command 2 emits showTextDlg carrying the editor handle,
// the current text and the colour as "#rrggbb", here "#336699" for 0x336699.
TEST_F(PaintBoardTest, TextFigureIsEditedThroughTheDialogRoundTrip) {
    QSignalSpy menu(chart.chart(), &QChart::showPaintBoardMenu);
    QSignalSpy dialog(chart.chart(), &QChart::showTextDlg);
    chart->setPaintBoardQChart("TestText");
    chart->onLButtonDown(0, rawX(190), 100);
    chart->onLButtonUp(0, rawX(190), 100);
    auto* text = dynamic_cast<TextFigure*>(board->figures().front());
    ASSERT_NE(text, nullptr);
    chart->onMousePaintBoard(kFree, text->startPoint().x() + 1, text->startPoint().y() + 1);
    chart->onRButtonDown(0, text->startPoint().x() + 1, text->startPoint().y() + 1);
    ASSERT_EQ(menu.count(), 1);
    EXPECT_EQ(menu.at(0).at(1).toString(), "text");

    text->setColor(0x336699);
    chart->setStyleCommand(2, 0);
    ASSERT_EQ(dialog.count(), 1);
    const uint handle = dialog.at(0).at(1).toUInt();
    EXPECT_EQ(handle, text->editorHandle());
    EXPECT_EQ(dialog.at(0).at(2).toString(), "请输入文字");
    EXPECT_EQ(dialog.at(0).at(3).toString(), "#336699");
    EXPECT_EQ(board->menuFigure(), text);

    QFont font("Sans", 17);
    // An edit whose handle does not match the figure's editor is ignored, and the default text
    // stays.
    chart->setPaintBoardEditText(handle + 1000, "其它", "#ff0000", font.toString());
    EXPECT_EQ(text->text(), "请输入文字");
    chart->setPaintBoardEditText(handle, "突破", "#ff0000", font.toString());
    EXPECT_EQ(text->text(), "突破");
    EXPECT_EQ(text->color(), 0xFF0000u);
    EXPECT_EQ(text->font().pointSize(), 17);
    // An unparsable colour or an empty font string leaves that property as it was, while the text
    // still changes.
    chart->setPaintBoardEditText(handle, "再改", "not a colour", "");  // bad colour and font keep theirs
    EXPECT_EQ(text->text(), "再改");
    EXPECT_EQ(text->color(), 0xFF0000u);
    EXPECT_EQ(text->font().pointSize(), 17);

    // Once the board is inactive, edits are dropped even with the right handle.
    board->setPaintBoardActive(false);
    chart->setPaintBoardEditText(handle, "关闭", "#00ff00", "");
    EXPECT_EQ(text->text(), "再改");
}

// With a protected figure set and no tool, a press starts the protected figure itself, so the
// board ends up with it plus one drawn box.
TEST_F(PaintBoardTest, ClearKeepsOnlyTheProtectedFigure) {
    board->setProtectedFigure(protectedFigure.get());
    // With no tool selected a press starts the protected figure.
    EXPECT_TRUE(chart->onLButtonDown(0, rawX(190), 100));
    EXPECT_EQ(board->currentFigure(), protectedFigure.get());
    chart->onMousePaintBoard(kHeld, rawX(200), 200);
    chart->onLButtonUp(0, rawX(200), 200);
    drawBox(210, 100, 220, 200);
    ASSERT_EQ(board->figures().size(), 2u);

    // The protected figure opens no menu.
    chart->onMousePaintBoard(kFree, protectedFigure->startPoint().x(), protectedFigure->startPoint().y());
    ASSERT_EQ(board->currentFigure(), protectedFigure.get());
    // A right click on the protected figure is not consumed and opens no menu.
    EXPECT_FALSE(chart->onRButtonDown(0, protectedFigure->startPoint().x(), protectedFigure->startPoint().y()));

    QSignalSpy complete(board, &CPaintBoard::paintComplete);
    chart->setPaintBoardQChart("TestBox");
    // "clear" removes every other figure, clears the current figure, drops the tool picked just
    // before, and emits paintComplete once with the protected figure.
    chart->setPaintBoardQChart("clear");
    ASSERT_EQ(board->figures().size(), 1u);
    EXPECT_EQ(board->figures().front(), protectedFigure.get());
    EXPECT_EQ(board->currentFigure(), nullptr);
    EXPECT_FALSE(board->hasCreator());
    ASSERT_EQ(complete.count(), 1);
    EXPECT_EQ(complete.at(0).at(0).value<void*>(), static_cast<void*>(protectedFigure.get()));

    chart->setPaintBoardQChart("no such tool");  // changes nothing
    EXPECT_EQ(board->figures().size(), 1u);
    // Replacing the protected figure takes the old one out, undestroyed.
    board->setProtectedFigure(nullptr);
    EXPECT_TRUE(board->figures().empty());
    EXPECT_TRUE(protectedFigure->hasStartPoint());
}

// Picking the restricted tool asks the permission check with its right id and display name. A
// refusal leaves no creator, and the same selection succeeds once it is granted.
TEST_F(PaintBoardTest, RestrictedToolNeedsItsRight) {
    granted = false;
    chart->setPaintBoardQChart("CPaintGoldenCollect");
    EXPECT_EQ(askedRight, "PNT-HJHJ");
    EXPECT_EQ(askedName, "黄金汇聚");
    EXPECT_FALSE(board->hasCreator());
    granted = true;
    chart->setPaintBoardQChart("CPaintGoldenCollect");
    EXPECT_TRUE(board->hasCreator());
}

// ---- files ------------------------------------------------------------------

QString readDataFile(const QString& name) { return HFileIO().readFileDefaultPath(name); }

// Writes straight into the default data directory, truncating any file left by an earlier run. An
// ASSERT inside a void helper returns from the helper only, so the calling test goes on.
void writeDataFile(const QString& name, const QByteArray& bytes) {
    QFile file(HFileIO().defaultPathOf(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// The saved board holds a green box, a three-point figure finished by the extra click at bar 215,
// and a text figure placed with one press at bar 250.
TEST_F(PaintBoardTest, SavedFiguresComeBackOnTheirBars) {
    CPaintMethodBase* box = drawBox(190, 100, 200, 200);
    box->setColor(0x00FF00);
    drawBox(210, 120, 215, 140, "TestThreePoint");
    chart->onLButtonDown(0, rawX(215), 140);
    chart->onLButtonUp(0, rawX(215), 140);
    moveAway();
    chart->setPaintBoardQChart("TestText");
    chart->onLButtonDown(0, rawX(250), 300);
    // The file is named code-market-cycle.json. Its colours are stored as hex strings without
    // leading zeros, so 0x00FF00 becomes "ff00".
    ASSERT_TRUE(chart->savePaintData("RT1", 1, 33));

    const QString text = readDataFile("RT1-1-33.json");
    EXPECT_FALSE(text.contains('\n'));  // compact
    const QJsonArray saved = QJsonDocument::fromJson(text.toUtf8()).object().value("paintArray").toArray();
    ASSERT_EQ(saved.size(), 3);
    EXPECT_EQ(saved.at(0).toObject().value("type").toString(), "Box");
    EXPECT_EQ(saved.at(0).toObject().value("m_color").toString(), "ff00");

    // A second chart with the same registry loads the file. Points are rebuilt from the bar
    // anchors, so they match the original box. The figures are unhovered, attached to the new
    // chart, and the load activates its board.
    PaintChart other;
    other->paintBoard()->setRegistry(&testRegistry());
    other->parsePaintData("RT1", 1, 33);
    const auto& loaded = other->paintBoard()->figures();
    ASSERT_EQ(loaded.size(), 3u);
    EXPECT_TRUE(other->paintBoard()->isActive());
    EXPECT_EQ(loaded[0]->startAnchor().index, 190);
    EXPECT_EQ(loaded[0]->endAnchor().index, 200);
    EXPECT_EQ(loaded[0]->startPoint(), box->startPoint());
    EXPECT_EQ(loaded[0]->color(), 0x00FF00u);
    EXPECT_FALSE(loaded[0]->isHovered());
    EXPECT_EQ(loaded[1]->midAnchor().index, 215);
    EXPECT_EQ(loaded[0]->chart(), other.chart());
    EXPECT_EQ(loaded[0]->rect(), other.paneRect());
    ASSERT_NE(loaded[2]->textEditor(), nullptr);
    EXPECT_EQ(loaded[2]->textEditor()->text(), "请输入文字");
}

// Loading the same code, market and cycle again keeps figures drawn since the first load. A
// different cycle reads another file, which is missing here, and leaves the board empty.
TEST_F(PaintBoardTest, ASecondLoadOfTheSameSecurityKeepsNewFigures) {
    writeDataFile("RT2-2-33.json", R"({"paintArray":[{"type":"Box","kstart_time":"1704178800","kend_time":"1704265200"}]})");
    chart->parsePaintData("RT2", 2, 33);
    ASSERT_EQ(board->figures().size(), 1u);
    drawBox(190, 100, 200, 200);
    chart->parsePaintData("RT2", 2, 33);
    EXPECT_EQ(board->figures().size(), 2u);
    chart->parsePaintData("RT2", 2, 35);  // another cycle is another file
    EXPECT_TRUE(board->figures().empty());
}

// content nullptr means no file is written. figures is the expected count after loading. message
// says whether stdout is exactly "some problem occurred\n".
struct FileCase {
    const char* name;
    const char* content;
    size_t figures;
    bool message;
};

class PaintFileTest : public PaintBoardTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(PaintFileTest, LoadsWhatItCanAndNeverCrashes) {
    const FileCase& c = GetParam();
    // The box drawn first must be gone after loading a different code, so every expected count is
    // counted from an empty board.
    drawBox(190, 100, 200, 200);  // drawings of the previous security go
    const QString name = QStringLiteral("F") + c.name;  // one file per case
    if (c.content)
        writeDataFile(name + "-1-33.json", c.content);
    ::testing::internal::CaptureStdout();
    chart->parsePaintData(name, 1, 33);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(board->figures().size(), c.figures);
    EXPECT_EQ(out == "some problem occurred\n", c.message) << out;
    // After a reported problem, the board must not be both active and holding figures.
    if (c.message)
        EXPECT_FALSE(board->isActive() && board->figures().size() > 0);
}

// Missing, empty, array-less and wrong-kind files load nothing silently. Broken JSON and a
// top-level array print the message. Entries with unknown or non-string types and bare numbers are
// skipped, which leaves one box.
INSTANTIATE_TEST_SUITE_P(
    Board, PaintFileTest,
    ::testing::Values(
        FileCase{"Missing", nullptr, 0, false}, FileCase{"Empty", "", 0, false},
        FileCase{"NotJson", "{\"paintArray\": [", 0, true}, FileCase{"JsonButNotAnObject", "[1,2]", 0, true},
        FileCase{"UnknownTypeSkipped",
                 R"({"paintArray":[{"type":"PaintNothing"},{"type":"Box","kstart_time":"1704178800"},{"type":3},7]})", 1,
                 false},
        FileCase{"NoArray", R"({"other":[]})", 0, false},
        FileCase{"ArrayOfWrongKind", R"({"paintArray":{"type":"Box"}})", 0, false}),
    [](const ::testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

// `count` boxes on the bars around 1704178800, as a saved file holds them.
std::string boxFile(int count) {
    // Each entry carries a "note" padding field, so the size grows quickly with count.
    std::string text = "{\"paintArray\":[";
    for (int i = 0; i < count; ++i) {
        // A comma precedes every entry except the first.
        text += std::string(i ? "," : "") + R"({"type":"Box","kstart_time":"1704178800","note":"filler-filler"})";
    }
    return text + "]}";
}

TEST_F(PaintBoardTest, OversizedFilesAreNotReadAndFiguresAreCapped) {
    // 70000 entries must exceed kMaxFileBytes, and the assertion guards that assumption.
    const std::string huge = boxFile(70000);
    ASSERT_GT(static_cast<qint64>(huge.size()), CPaintBoard::kMaxFileBytes);
    writeDataFile("HUGE-1-33.json", QByteArray::fromStdString(huge));
    ::testing::internal::CaptureStdout();
    chart->parsePaintData("HUGE", 1, 33);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "some problem occurred\n");
    EXPECT_EQ(board->figures().size(), 0u);
    // An oversized file is neither read nor deleted.
    EXPECT_TRUE(QFileInfo::exists(HFileIO().defaultPathOf("HUGE-1-33.json")));  // kept, only not read

    writeDataFile("MANY-1-33.json", QByteArray::fromStdString(boxFile(5003)));
    chart->parsePaintData("MANY", 1, 33);
    // 5003 boxes within the size limit load capped at 5000.
    EXPECT_EQ(board->figures().size(), 5000u);
}

TEST_F(PaintBoardTest, EmptyBoardSavesAnEmptyArray) {
    // An empty board still writes a file, and its compact text is exactly the empty paintArray.
    ASSERT_TRUE(chart->savePaintData("RT3", 1, 33));
    EXPECT_EQ(readDataFile("RT3-1-33.json"), R"({"paintArray":[]})");
}

// A code containing ".." or a backslash path, or an empty code, gets no file name and the save
// returns false. A plain code maps to code-market-cycle.json.
TEST_F(PaintBoardTest, CodesThatWouldLeaveTheDataDirectoryNameNoFile) {
    drawBox(190, 100, 200, 200);
    EXPECT_FALSE(chart->savePaintData("../RT4", 1, 33));
    EXPECT_FALSE(chart->savePaintData("", 1, 33));
    EXPECT_TRUE(CPaintBoard::fileNameOf("..\\x", 1, 33).isEmpty());
    EXPECT_EQ(CPaintBoard::fileNameOf("600000", 1, 33), "600000-1-33.json");
}

// The write goes through the data directory's atomic replace; a save that
// cannot replace the file reports it and leaves what was there.
TEST_F(PaintBoardTest, FailedSaveReportsItAndKeepsWhatWasThere) {
    drawBox(190, 100, 200, 200);
    // A directory with a subdirectory occupies the target name, so the replace must fail. The save
    // returns false and the directory stays.
    ASSERT_TRUE(QDir().mkpath(HFileIO().defaultPathOf("RT5-1-33.json") + "/keep"));
    EXPECT_FALSE(chart->savePaintData("RT5", 1, 33));
    EXPECT_TRUE(QFileInfo(HFileIO().defaultPathOf("RT5-1-33.json") + "/keep").isDir());
}

// ---- the chart around the board ------------------------------------------------

TEST_F(PaintBoardTest, KLineRepliesForSetZeroLoadTheSecuritysDrawings) {
    // The chart is set to cycle 33 so that the reply below loads the file written for cycle 33.
    chart->setCycle(33);
    {
        // The writer lives in its own scope, so its chart is gone before the main chart reads the
        // file it saved.
        PaintChart writer;
        writer->paintBoard()->setRegistry(&testRegistry());
        writer->setPaintBoardActive(true);
        writer->setPaintBoardQChart("TestBox");
        writer->onLButtonDown(0, writer.xOfBar(190), 100);
        writer->onMousePaintBoard(kHeld, writer.xOfBar(200), 200);
        writer->onLButtonUp(0, writer.xOfBar(200), 200);
        ASSERT_TRUE(writer->savePaintData("600001", 1, 33));
    }
    charttest::KReply reply({charttest::dayTime(300)}, {15.0f}, "600001");
    // A K-line reply for set 0 sets the board's code, market and cycle from the reply and the
    // chart, then loads that security's drawings, here the box at bar 190.
    chart->onUpdateKLine(reply.body(), 0);
    EXPECT_EQ(board->code(), "600001");
    EXPECT_EQ(board->market(), 1);
    EXPECT_EQ(board->cycle(), 33);
    ASSERT_EQ(board->figures().size(), 1u);
    EXPECT_EQ(board->figures().front()->startAnchor().index, 190);

    // Clearing the last pane set leaves no security: the figures are dropped and code and cycle
    // reset.
    chart->clearFormula(false);  // the last pane set goes: no security, no drawings
    EXPECT_TRUE(board->figures().empty());
    EXPECT_EQ(board->code(), "");
    EXPECT_EQ(board->cycle(), 0);
}

TEST_F(PaintBoardTest, ChartPaintsTheFiguresOverItsFrame) {
    CPaintMethodBase* figure = drawBox(190, 100, 200, 200);
    figure->setColor(0xFF0000);
    moveAway();
    // The image starts black, so any red pixel comes from the red box.
    QImage image(int(chart->width()), int(chart->height()), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    chart->paint(&painter);
    painter.end();
    const QRect box = QRect(figure->startPoint(), figure->endPoint()).normalized();
    // More than half the box area is red, and nothing red lies left of the box beyond a two-pixel
    // margin.
    EXPECT_GT(countColour(image, 0xFF0000, box), box.width() * box.height() / 2);
    EXPECT_EQ(countColour(image, 0xFF0000, QRect(0, 0, box.left() - 2, image.height())), 0);
    // After painting, the figure keeps no painter and its draw-when-updated flag is clear.
    EXPECT_EQ(figure->painter(), nullptr);  // no painter is kept past the paint
    EXPECT_FALSE(figure->drawWhenUpdated());
}

}  // namespace
