// The font toolbar with a chart target: what it shows for one chart and for a selection, and what
// a font, colour or alignment chosen there does to the charts, with the undo snapshot it records.

#include "app/shellwidgets.h"
#include "edit/chart/chartareacontroller.h"
#include "edit/chart/chartfonttoolbar.h"
#include "model/itemlines.h"
#include "platform/ui/paintbox.h"
#include "settings/settings.h"
#include "support/chartwindow.h"

#include <QAction>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTest>

using ChartWindow::at;

// Each test gets a fresh window from init and loses it in cleanup, so a test can change fonts,
// colours and groups without affecting the next one.
class TestChartFontToolbar : public QObject
{
    Q_OBJECT
private slots:
    // Runs once, before the first init, so every window the tests open uses the same home.
    void initTestCase() { WindowFixture::isolateHome(); }
    void init();
    void cleanup()
    {
        // The fixture is reset first and m_window is then cleared, so no pointer to the previous
        // test's window is left behind.
        m_fixture.reset();
        m_window = nullptr;
    }

    void clickOnAChartShowsItsFont();
    void severalChartsShowWhatTheyShare();
    void changesApplyToTheChartsConcerned_data();
    void changesApplyToTheChartsConcerned();
    void chartColourTakesItsGroup();
    void emptyPaletteDoesNothing();
    void itemAndCellTargets_data();
    void itemAndCellTargets();

private:
    // Puts charts into the editor state as the chart area would and asks the toolbar to show them;
    // the helpers below find controls by object name, and findChild returns null if no child has
    // that name.
    void select(const QList<TChart *> &charts);
    QComboBox *box(const char *name) const { return m_window->findChild<QComboBox *>(QLatin1String(name)); }
    QAction *action(const char *name) const { return m_window->action(QLatin1String(name)); }
    ChartFontToolbar &toolbar() const { return m_window->chartFontToolbar(); }

    std::unique_ptr<WindowFixture> m_fixture;
    TfrmMain *m_window = nullptr;
    // Point into the window's schedule; init sets both again for every test.
    TChart *m_first = nullptr;
    TChart *m_second = nullptr;
};

// Two items, each with one chart from 08:00 on one day to 17:00 the next. The charts share a font
// name and font colour but differ in size (12 and 9) and in background colour, and only the first
// gets an alignment, so the toolbar has something shared and something mixed to show.
void TestChartFontToolbar::init()
{
    m_fixture = std::make_unique<WindowFixture>();
    m_window = &ChartWindow::start(*m_fixture, 2, Settings());
    m_first = ChartWindow::addChart(*m_window, 0, at(12, 8, 8), at(12, 9, 17));
    m_second = ChartWindow::addChart(*m_window, 1, at(12, 10, 8), at(12, 11, 17));
    m_first->font = FontSpec{QStringLiteral("Noto Sans CJK JP"), 12, 0x0000FF};
    m_second->font = FontSpec{QStringLiteral("Noto Sans CJK JP"), 9, 0x0000FF};
    m_first->color = 0x00FFFF;
    m_second->color = 0xFF0000;
    m_first->alignment = AlignRight;
    // The charts' rectangles must match the fonts and fields just set before any click can hit
    // them.
    ChartWindow::relayout(*m_window);
}

// Precondition: charts is not empty, since first() is read. The current chart is always the first
// one.
void TestChartFontToolbar::select(const QList<TChart *> &charts)
{
    EditorState &state = m_window->state();
    state.chartEdit.current = charts.first();
    // A single chart leaves the selection empty, which is how a one-chart selection is stored. The
    // toolbar then shows SingleChart, not SeveralCharts.
    state.chartEdit.selection = charts.size() >= 2 ? charts : QList<TChart *>{};
    // The toolbar is refreshed by this signal, as if the chart area had just shown the selection.
    emit m_window->chartArea().selectionShown();
}

void TestChartFontToolbar::clickOnAChartShowsItsFont()
{
    // The centre of the chart's rectangle in document coordinates, moved up by the item scroll to
    // give a point in the chart widget. For example, left 100, right 200, top 60, bottom 80 and
    // scroll 0 give (150, 70).
    const int scroll = m_window->view().geometry().itemScroll.position;
    const QPoint middle((m_first->rect.left + m_first->rect.right) / 2,
                        (m_first->rect.top + m_first->rect.bottom) / 2 - scroll);
    QTest::mouseClick(m_window->pbxChart(), Qt::LeftButton, Qt::NoModifier, middle);
    QCOMPARE(toolbar().target(), FontToolbarTarget::SingleChart);
    QCOMPARE(box("cmbTbFontName")->currentText(), QStringLiteral("Noto Sans CJK JP"));
    QCOMPARE(box("cmbTbFontSize")->currentText(), QStringLiteral("12"));
    QVERIFY(box("cmbTbFontSize")->isEnabled());
    // Font colour comes from chart->font, background from chart->color, as set in init.
    QCOMPARE(toolbar().fontColorShown(), 0x0000FF);
    QCOMPARE(toolbar().backColorShown(), 0x00FFFF);
    // Only the right button is checked, from the AlignRight set in init.
    QVERIFY(action("itmFontRight")->isChecked());
    QVERIFY(!action("itmFontLeft")->isChecked());
    QVERIFY(!action("itmFontCenter")->isChecked());
    // Showing a chart's font does not change the document.
    QVERIFY(!m_window->isModified());
}

void TestChartFontToolbar::severalChartsShowWhatTheyShare()
{
    select({m_first, m_second});
    QCOMPARE(toolbar().target(), FontToolbarTarget::SeveralCharts);
    QCOMPARE(box("cmbTbFontName")->currentText(), QStringLiteral("Noto Sans CJK JP"));
    QCOMPARE(box("cmbTbFontSize")->currentText(), QString()); // 12 and 9
    QCOMPARE(toolbar().fontColorShown(), 0x0000FF);
    // The background colours 0x00FFFF and 0xFF0000 differ, and the toolbar shows 0xE3E3E3 in their
    // place.
    QCOMPARE(toolbar().backColorShown(), 0xE3E3E3);
    // Even though the first chart is right-aligned, none of the buttons is checked for a
    // selection, and all of them can still be pressed.
    for (const char *button : {"itmFontLeft", "itmFontCenter", "itmFontRight"}) {
        QVERIFY(action(button)->isEnabled());
        QVERIFY(!action(button)->isChecked());
    }
    QVERIFY(!m_window->isModified());
}

// Ten rows: each of the five changes with one chart and with two. The expected undo caption
// depends only on whether one chart or a selection was edited.
void TestChartFontToolbar::changesApplyToTheChartsConcerned_data()
{
    QTest::addColumn<bool>("several");
    QTest::addColumn<QString>("change"); // "size", "name", "centre", "left", "font colour"
    QTest::addColumn<QString>("caption");
    for (const char *change : {"size", "name", "centre", "left", "font colour"}) {
        QTest::addRow("%s, one chart", change) << false << change << "元に戻す(&U) - チャート編集";
        QTest::addRow("%s, two charts", change) << true << change << "元に戻す(&U) - 複数チャート編集";
    }
}

void TestChartFontToolbar::changesApplyToTheChartsConcerned()
{
    QFETCH(bool, several);
    QFETCH(QString, change);
    QFETCH(QString, caption);
    // The second chart is in the selection only for the two-chart rows.
    select(several ? QList<TChart *>{m_first, m_second} : QList<TChart *>{m_first});
    // Taken before the change, so the one-chart rows can prove that the second chart was left
    // alone.
    const FontSpec secondBefore = m_second->font;
    const int secondAlignment = m_second->alignment;

    if (change == QLatin1String("size")) {
        box("cmbTbFontSize")->setCurrentText(QStringLiteral("20"));
    } else if (change == QLatin1String("name")) {
        box("cmbTbFontName")->setCurrentText(QStringLiteral("Noto Serif CJK JP"));
    } else if (change == QLatin1String("centre")) {
        action("itmFontCenter")->trigger();
    } else if (change == QLatin1String("left")) {
        action("itmFontLeft")->trigger();
    } else {
        // The queued colour answers the colour prompt that actFontColorChange opens, so no dialog
        // waits for a user.
        m_fixture->prompts().colors.enqueue(0x00AA00);
        action("actFontColorChange")->trigger();
    }

    // Every chart in the selection gets the change. Centre is stored as 2 and left as 0 in
    // chart->alignment.
    for (TChart *chart : several ? QList<TChart *>{m_first, m_second} : QList<TChart *>{m_first}) {
        if (change == QLatin1String("size"))
            QCOMPARE(chart->font.size, 20);
        else if (change == QLatin1String("name"))
            QCOMPARE(chart->font.name, QStringLiteral("Noto Serif CJK JP"));
        else if (change == QLatin1String("centre"))
            QCOMPARE(int(chart->alignment), 2);
        else if (change == QLatin1String("left"))
            QCOMPARE(int(chart->alignment), 0);
        else
            QCOMPARE(chart->font.color, 0x00AA00);
    }
    // Only in the one-chart rows; in the two-chart rows the second chart is expected to change.
    if (!several) {
        QCOMPARE(m_second->font, secondBefore);
        QCOMPARE(int(m_second->alignment), secondAlignment);
    }
    // The caption shows which kind of undo snapshot the change recorded.
    QCOMPARE(action("actUndo")->text(), caption);
    QVERIFY(m_window->isModified());
}

void TestChartFontToolbar::chartColourTakesItsGroup()
{
    // The first group slot gets the colour that will be chosen, so the chart can take that group.
    m_window->schedule().groups[0] = GroupSlot{QStringLiteral("設計"), 0x00AA00, true};
    select({m_first});
    // With the palette holding 0x00AA00, actBackColorSet applies it without opening a prompt.
    m_window->findChild<ColorPaletteButton *>(QStringLiteral("tbxBackColorPalette"))->setPaletteColor(0x00AA00);
    action("actBackColorSet")->trigger();
    QCOMPARE(m_first->color, 0x00AA00);
    // Choosing a group's colour also sets the chart's group to that slot's name.
    QCOMPARE(m_first->group, QStringLiteral("設計"));
    QCOMPARE(toolbar().backColorShown(), 0x00AA00);
    // Only the current chart is recoloured.
    QCOMPARE(m_second->color, 0xFF0000);
    QVERIFY(m_window->isModified());
}

void TestChartFontToolbar::emptyPaletteDoesNothing()
{
    select({m_first});
    action("actFontColorSet")->trigger(); // the palette holds no colour yet
    QCOMPARE(m_first->font.color, 0x0000FF);
    // A cancelled colour dialog neither.
    action("actBackColorChange")->trigger();
    QCOMPARE(m_first->color, 0x00FFFF);
    // Neither no-op records an undo snapshot.
    QVERIFY(!m_window->state().history.canUndo());
    QVERIFY(!m_window->isModified());
}

// Eight rows: font name, size and font colour record ItemFont, and the background records
// ItemColor, for both the item text and a cell.
void TestChartFontToolbar::itemAndCellTargets_data()
{
    QTest::addColumn<bool>("cell");
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("kind");

    for (const bool cell : {false, true}) {
        const char *where = cell ? "cell" : "item text";
        QTest::addRow("%s: font name", where) << cell << "name" << int(EditKind::ItemFont);
        QTest::addRow("%s: font size", where) << cell << "size" << int(EditKind::ItemFont);
        QTest::addRow("%s: font colour", where) << cell << "fontColor" << int(EditKind::ItemFont);
        QTest::addRow("%s: background", where) << cell << "backColor" << int(EditKind::ItemColor);
    }
}

void TestChartFontToolbar::itemAndCellTargets()
{
    QFETCH(bool, cell);
    QFETCH(QString, change);
    QFETCH(int, kind);
    // Item 1 gets two lines with sub-items visible, and its geometry is recomputed so that
    // lines[1] has a top, a height and cells that a click can hit.
    TItem &item = *m_window->schedule().itemlist[1];
    m_window->schedule().SetLineCount(item, 2, m_window->settings());
    item.subitemvisible = true;
    RecomputeItemGeometry(m_window->schedule(), item);
    item.font = FontSpec{QStringLiteral("Noto Sans CJK JP"), 9, 0x000000};
    ChartWindow::relayout(*m_window);
    // A click in the panel: on the item text, or on the second line's first cell.
    const int scroll = m_window->view().geometry().itemScroll.position;
    const TSubItem &line = *item.lines[1];
    // Five pixels into the second line's first cell, halfway down that line; or five pixels in
    // from the item's top-left corner.
    const QPoint point = cell ? QPoint(line.cells[0].left + 5, line.top + line.height / 2 - scroll)
                              : QPoint(5, item.top + 5 - scroll);
    QTest::mouseClick(m_window->pbxItem(), Qt::LeftButton, Qt::NoModifier, point);
    QCOMPARE(toolbar().target(), cell ? FontToolbarTarget::Cell : FontToolbarTarget::Item);
    // Read afresh after the change: the undo snapshot shares the line's cells, so the change gives
    // the line cells of its own.
    const auto font = [&]() -> const FontSpec & { return cell ? item.lines[1]->cell(0).font : item.font; };
    const auto background = [&] { return cell ? item.lines[1]->cell(0).color : item.color; };
    QCOMPARE(box("cmbTbFontName")->currentText(), font().name);

    // Queued for every row, but only the two colour rows use it.
    m_fixture->prompts().colors.enqueue(0x3366CC);
    if (change == QLatin1String("name"))
        box("cmbTbFontName")->setCurrentText(QStringLiteral("DejaVu Sans"));
    else if (change == QLatin1String("size"))
        box("cmbTbFontSize")->setCurrentText(QStringLiteral("14"));
    else if (change == QLatin1String("fontColor"))
        action("actFontColorChange")->trigger();
    else
        action("actBackColorChange")->trigger();

    // The undo kind separates font edits from colour edits.
    QCOMPARE(int(m_window->state().history.undoKind()), kind);
    QVERIFY(m_window->isModified());
    // The item text editor takes the new font family as well as the model.
    QPlainTextEdit *editor = m_window->findChild<QPlainTextEdit *>(QStringLiteral("memItemText"));
    if (change == QLatin1String("name")) {
        QCOMPARE(font().name, QStringLiteral("DejaVu Sans"));
        QCOMPARE(editor->font().family(), QStringLiteral("DejaVu Sans"));
    } else if (change == QLatin1String("size")) {
        QCOMPARE(font().size, 14);
    } else if (change == QLatin1String("fontColor")) {
        QCOMPARE(font().color, 0x3366CC);
    } else {
        QCOMPARE(background(), 0x3366CC);
        QCOMPARE(toolbar().backColorShown(), 0x3366CC);
    }
    // The charts were not touched.
    QCOMPARE(m_second->font.name, QStringLiteral("Noto Sans CJK JP"));
    QCOMPARE(m_second->color, 0xFF0000);
}

QTEST_MAIN(TestChartFontToolbar)
#include "tst_chartfonttoolbar.moc"
