// The font toolbar with a chart target: what it shows for one chart and for a selection, and what
// a font, colour or alignment chosen there does to the charts, with the undo snapshot it records.

#include "app/shellwidgets.h"
#include "edit/chart/chartareacontroller.h"
#include "edit/chart/chartfonttoolbar.h"
#include "settings/settings.h"
#include "support/chartwindow.h"

#include <QAction>
#include <QComboBox>
#include <QTest>

using ChartWindow::at;

class TestChartFontToolbar : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { WindowFixture::isolateHome(); }
    void init();
    void cleanup()
    {
        m_fixture.reset();
        m_window = nullptr;
    }

    void clickOnAChartShowsItsFont();
    void severalChartsShowWhatTheyShare();
    void changesApplyToTheChartsConcerned_data();
    void changesApplyToTheChartsConcerned();
    void chartColourTakesItsGroup();
    void emptyPaletteDoesNothing();

private:
    void select(const QList<TChart *> &charts);
    QComboBox *box(const char *name) const { return m_window->findChild<QComboBox *>(QLatin1String(name)); }
    QAction *action(const char *name) const { return m_window->action(QLatin1String(name)); }
    ChartFontToolbar &toolbar() const { return m_window->chartFontToolbar(); }

    std::unique_ptr<WindowFixture> m_fixture;
    TfrmMain *m_window = nullptr;
    TChart *m_first = nullptr;
    TChart *m_second = nullptr;
};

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
    ChartWindow::relayout(*m_window);
}

void TestChartFontToolbar::select(const QList<TChart *> &charts)
{
    EditorState &state = m_window->state();
    state.chartEdit.current = charts.first();
    state.chartEdit.selection = charts.size() >= 2 ? charts : QList<TChart *>{};
    emit m_window->chartArea().selectionShown();
}

void TestChartFontToolbar::clickOnAChartShowsItsFont()
{
    const int scroll = m_window->view().geometry().itemScroll.position;
    const QPoint middle((m_first->rect.left + m_first->rect.right) / 2,
                        (m_first->rect.top + m_first->rect.bottom) / 2 - scroll);
    QTest::mouseClick(m_window->pbxChart(), Qt::LeftButton, Qt::NoModifier, middle);
    QCOMPARE(toolbar().target(), FontToolbarTarget::SingleChart);
    QCOMPARE(box("cmbTbFontName")->currentText(), QStringLiteral("Noto Sans CJK JP"));
    QCOMPARE(box("cmbTbFontSize")->currentText(), QStringLiteral("12"));
    QVERIFY(box("cmbTbFontSize")->isEnabled());
    QCOMPARE(toolbar().fontColorShown(), 0x0000FF);
    QCOMPARE(toolbar().backColorShown(), 0x00FFFF);
    QVERIFY(action("itmFontRight")->isChecked());
    QVERIFY(!action("itmFontLeft")->isChecked());
    QVERIFY(!action("itmFontCenter")->isChecked());
    QVERIFY(!m_window->isModified());
}

void TestChartFontToolbar::severalChartsShowWhatTheyShare()
{
    select({m_first, m_second});
    QCOMPARE(toolbar().target(), FontToolbarTarget::SeveralCharts);
    QCOMPARE(box("cmbTbFontName")->currentText(), QStringLiteral("Noto Sans CJK JP"));
    QCOMPARE(box("cmbTbFontSize")->currentText(), QString()); // 12 and 9
    QCOMPARE(toolbar().fontColorShown(), 0x0000FF);
    QCOMPARE(toolbar().backColorShown(), 0xE3E3E3);
    for (const char *button : {"itmFontLeft", "itmFontCenter", "itmFontRight"}) {
        QVERIFY(action(button)->isEnabled());
        QVERIFY(!action(button)->isChecked());
    }
    QVERIFY(!m_window->isModified());
}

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
    select(several ? QList<TChart *>{m_first, m_second} : QList<TChart *>{m_first});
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
        m_fixture->prompts().colors.enqueue(0x00AA00);
        action("actFontColorChange")->trigger();
    }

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
    if (!several) {
        QCOMPARE(m_second->font, secondBefore);
        QCOMPARE(int(m_second->alignment), secondAlignment);
    }
    QCOMPARE(action("actUndo")->text(), caption);
    QVERIFY(m_window->isModified());
}

void TestChartFontToolbar::chartColourTakesItsGroup()
{
    m_window->schedule().groups[0] = GroupSlot{QStringLiteral("設計"), 0x00AA00, true};
    select({m_first});
    m_window->findChild<ColorPaletteButton *>(QStringLiteral("tbxBackColorPalette"))->setPaletteColor(0x00AA00);
    action("actBackColorSet")->trigger();
    QCOMPARE(m_first->color, 0x00AA00);
    QCOMPARE(m_first->group, QStringLiteral("設計"));
    QCOMPARE(toolbar().backColorShown(), 0x00AA00);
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
    QVERIFY(!m_window->state().history.canUndo());
    QVERIFY(!m_window->isModified());
}

QTEST_MAIN(TestChartFontToolbar)
#include "tst_chartfonttoolbar.moc"
