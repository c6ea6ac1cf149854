// The text figure: its box, hit area, colour and editing through its
// text editor.

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QJsonObject>

#include "FigureScene.h"
#include "paint/CPaintText.h"

using namespace painttest;

namespace {

QRect expectedBox(const QPoint& at, const QFont& font, const QString& text) {
    const QFontMetrics metrics(font);
    return QRect(at.x(), at.y(), metrics.horizontalAdvance(text), metrics.lineSpacing() * (text.count('\n') + 1));
}

}  // namespace

// The box starts at the point, as wide as the whole text and one line
// spacing per line high; the text is drawn inside it only.
TEST(TextFigure, BoxFitsTheTextAndHoldsItsPixels) {
    QFont large = CPaintText::initialFont();
    large.setPixelSize(20);
    struct Case {
        const char* name;
        QString text;
        QFont font;
    };
    const Case cases[] = {
        {"initial", CPaintText::initialText(), CPaintText::initialFont()},
        {"two lines", QStringLiteral("上涨\n回落"), CPaintText::initialFont()},
        {"three lines, large", QStringLiteral("a\nbb\nccc"), large},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FigureScene scene;
        CPaintText text;
        text.setText(c.text);
        text.setFont(c.font);
        text.setColor(0x00FFFF);
        scene.attach(text);
        text.setStartPoint(scene.barX(8), scene.priceY(12.0f));
        scene.paint(text);
        const QRect box = expectedBox(text.startPoint(), c.font, c.text);
        EXPECT_EQ(text.box(), box);
        int inside = 0, outside = 0;
        for (int y = box.top() - 4; y <= box.bottom() + 4; ++y)
            for (int x = box.left() - 4; x <= box.right() + 4; ++x) {
                if (scene.isBlack(x, y))
                    continue;
                if (box.contains(x, y)) {
                    ++inside;
                    // Antialiased glyphs: the text colour (0, 255, 255) blended into black.
                    EXPECT_EQ(scene.at(x, y).red(), 0);
                    EXPECT_EQ(scene.at(x, y).green(), scene.at(x, y).blue());
                } else {
                    ++outside;
                }
            }
        EXPECT_GT(inside, 10);
        EXPECT_EQ(outside, 0);
    }
}

TEST(TextFigure, HitInsideItsBox) {
    FigureScene scene;
    CPaintText text;
    scene.attach(text);
    text.setStartPoint(scene.barX(8), scene.priceY(12.0f));
    EXPECT_TRUE(text.hasEndPoint()) << "one click completes the text";
    const QRect box = text.box();
    ASSERT_GT(box.width(), 20);
    EXPECT_TRUE(text.hitTest(box.left(), box.top()));
    EXPECT_TRUE(text.hitTest(box.right(), box.bottom()));
    EXPECT_FALSE(text.hitTest(box.left() - 1, box.top()));
    EXPECT_FALSE(text.hitTest(box.right() + 1, box.center().y()));
    EXPECT_FALSE(text.hitTest(box.left(), box.bottom() + 1));

    // A longer text widens the hit area at once.
    text.setText(CPaintText::initialText() + CPaintText::initialText());
    EXPECT_TRUE(text.hitTest(box.right() + 10, box.top()));
}

// The dialog edits through the editor: text, font and colour (the figure's
// colour); the handle identifies the figure's editor and no other.
TEST(TextFigure, EditedThroughItsEditor) {
    CPaintText text;
    CPaintText other;
    IPaintTextEditor* editor = text.textEditor();
    ASSERT_EQ(editor, static_cast<IPaintTextEditor*>(&text));
    EXPECT_NE(editor->editorHandle(), 0u);
    EXPECT_NE(editor->editorHandle(), other.textEditor()->editorHandle());
    EXPECT_EQ(editor->text(), QStringLiteral("请输入文字"));

    editor->setText(QStringLiteral("突破"));
    QFont font(QStringLiteral("Noto Sans"), 16);
    editor->setFont(font);
    editor->setTextColor(QColor(QStringLiteral("#ff8000")));
    EXPECT_EQ(text.text(), QStringLiteral("突破"));
    EXPECT_EQ(text.font(), font);
    EXPECT_EQ(text.color(), 0xFF8000u);
    EXPECT_EQ(editor->textColor(), QColor(0xFF, 0x80, 0x00));

    editor->setTextColor(QColor());  // an invalid colour changes nothing
    EXPECT_EQ(text.color(), 0xFF8000u);
}

// Text and font are saved with the figure and come back; a font
// description that does not parse keeps the figure's font.
TEST(TextFigure, TextAndFontSurviveSaving) {
    FigureScene scene;
    CPaintText text;
    scene.attach(text);
    text.setText(QStringLiteral("第一行\n第二行"));
    QFont font = CPaintText::initialFont();
    font.setPixelSize(17);
    font.setBold(true);
    text.setFont(font);
    text.setColor(0x12ab34);
    text.setStartPoint(scene.barX(8), scene.priceY(12.0f));
    const QJsonObject node = text.toJson();
    EXPECT_EQ(node.value("text").toString(), QStringLiteral("第一行\n第二行"));
    EXPECT_EQ(node.value("font").toString(), font.toString());

    CPaintText loaded;
    scene.attach(loaded);
    loaded.fromJson(node);
    EXPECT_EQ(loaded.text(), text.text());
    EXPECT_EQ(loaded.font(), font);
    EXPECT_EQ(loaded.color(), 0x12ab34u);
    // Prices are saved to the cent, so the reloaded row may differ by one.
    EXPECT_EQ(loaded.startPoint().x(), text.startPoint().x());
    EXPECT_NEAR(loaded.startPoint().y(), text.startPoint().y(), 1);
    EXPECT_EQ(loaded.box().size(), text.box().size());

    QJsonObject broken = node;
    broken.insert("font", QStringLiteral(""));
    broken.insert("text", 42);
    CPaintText fallback;
    scene.attach(fallback);
    fallback.fromJson(broken);
    EXPECT_EQ(fallback.font(), CPaintText::initialFont());
    EXPECT_EQ(fallback.text(), CPaintText::initialText());
    EXPECT_EQ(fallback.startPoint(), loaded.startPoint());
}
