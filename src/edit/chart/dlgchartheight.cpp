/*
 * Builds the chart height and position dialog, fills it from the current chart and the selection,
 * checks the typed height, and through RunChartHeight applies the result to the charts the chosen
 * option names. FormCreate runs once the widgets exist and sets the opening height that the
 * validator compares against. With two or more charts selected, values that differ are blanked and
 * shaded, and the option group is disabled so only the selection changes. The change runs inside
 * state.edits.edit as one history step whose kind follows the option.
 */
#include "edit/chart/dlgchartheight.h"

#include "edit/chart/chartdialogops.h"
#include "edit/editorstate.h"
#include "platform/ui/mixedvalue.h"
#include "platform/ui/modalrun.h"
#include "platform/ui/prompts.h"
#include "platform/ui/validatingfields.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Heights below this are refused on commit; a blank height passes.
constexpr int kMinChartHeight = 8;

const QString kHeightFollowsLine = QStringLiteral(
    "チャートの縦幅を手動で変更する場合は、オプション設定の【チャート】タブの中の【チャートの縦幅を自動調整"
    "する】のチェックを先にはずして下さい。");
const QString kHeightOutOfRange = QStringLiteral("チャートの縦幅の値が範囲を超えています.");

} // namespace

TdlgChartHeight::TdlgChartHeight(const TChart &current, const QList<TChart *> &charts, bool heightFollowsLine,
                                 QWidget *parent)
    : DialogBase(QStringLiteral("TdlgChartHeight"), QStringLiteral("チャートの縦幅・位置の設定"), parent),
      m_heightFollowsLine(heightFollowsLine)
{
    cancelButton()->setText(QStringLiteral("ｷｬﾝｾﾙ"));
    m_edtChartHeight = new IntegerField(4, false, this);
    m_edtChartHeight->setObjectName(QStringLiteral("edtChartHeight"));
    m_cmbPosition = new QComboBox(this);
    m_cmbPosition->setObjectName(QStringLiteral("cmbPosition"));
    // Combo indices 0 to 2 are the position values stored on the chart, so setCurrentIndex and
    // position() map directly.
    m_cmbPosition->addItems({QStringLiteral("上"), QStringLiteral("中"), QStringLiteral("下")});
    m_rgpSetteOption = new QGroupBox(QStringLiteral("設定オプション"), this);
    m_rgpSetteOption->setObjectName(QStringLiteral("rgpSetteOption"));
    m_options = new QButtonGroup(this);
    auto *optionColumn = new QVBoxLayout(m_rgpSetteOption);
    const QStringList captions{QStringLiteral("選択中のチャートのみ変更"),
                               QStringLiteral("項目内のチャートを全て変更"),
                               QStringLiteral("全チャートを変更")};
    for (int i = 0; i < captions.size(); ++i) {
        auto *button = new QRadioButton(captions[i], m_rgpSetteOption);
        // Button ids match the Option enum, which option() relies on when it casts checkedId.
        m_options->addButton(button, i);
        optionColumn->addWidget(button);
    }
    m_options->button(SelectedCharts)->setChecked(true);

    auto *layout = new QVBoxLayout;
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("縦幅"), m_edtChartHeight);
    form->addRow(QStringLiteral("位置"), m_cmbPosition);
    layout->addLayout(form);
    layout->addWidget(m_rgpSetteOption);
    setBodyLayout(layout);

    connect(m_edtChartHeight, &ValidatingField::validate, this, &TdlgChartHeight::edtChartHeightValidate);
    // Picking a position clears the grey shade set for mixed values.
    connect(m_cmbPosition, &QComboBox::activated, this, [this] { ShadeMixed(m_cmbPosition, false); });
    FormCreate(current, charts);
}

void TdlgChartHeight::FormCreate(const TChart &current, const QList<TChart *> &charts)
{
    m_edtChartHeight->setValue(current.height);
    m_cmbPosition->setCurrentIndex(current.position);
    if (charts.size() >= 2) {
        bool heightsDiffer = false;
        bool positionsDiffer = false;
        for (const TChart *chart : charts) {
            // Each chart is compared with the current one, not pairwise: any chart that differs
            // from it marks the field mixed.
            heightsDiffer = heightsDiffer || chart->height != current.height;
            positionsDiffer = positionsDiffer || chart->position != current.position;
        }
        if (heightsDiffer) {
            // A blank height reads back as none, so each chart keeps its own height.
            m_edtChartHeight->clearValue();
            m_edtChartHeight->setMixed(true);
        }
        if (positionsDiffer) {
            m_cmbPosition->setCurrentIndex(-1);
            ShadeMixed(m_cmbPosition, true);
        }
        // Several charts: only the selection changes.
        m_rgpSetteOption->setEnabled(false);
    }
    m_openHeight = current.height;
}

void TdlgChartHeight::edtChartHeightValidate()
{
    if (!m_edtChartHeight->isValid()) {
        m_edtChartHeight->restoreText();
        return;
    }
    // While heights follow the line, any value other than the opening one is reverted, including
    // one typed into a field blanked for mixed heights; the mixed mark is cleared because the
    // opening height is now shown.
    if (m_heightFollowsLine && m_edtChartHeight->value() != std::optional<int>(m_openHeight)) {
        prompts().information(kHeightFollowsLine);
        m_edtChartHeight->setValue(m_openHeight);
        m_edtChartHeight->setMixed(false);
        focusNextChild();
        return;
    }
    m_edtChartHeight->acceptText();
}

bool TdlgChartHeight::commitInput()
{
    // A pending validation runs first, so a value still being typed is checked or reverted before
    // the range test.
    m_edtChartHeight->validatePending();
    if (const std::optional<int> value = m_edtChartHeight->value(); value && *value < kMinChartHeight) {
        prompts().warning(kHeightOutOfRange);
        m_edtChartHeight->setFocus();
        return false;
    }
    return true;
}

std::optional<int> TdlgChartHeight::height() const
{
    return m_edtChartHeight->value();
}

std::optional<int> TdlgChartHeight::position() const
{
    const int index = m_cmbPosition->currentIndex();
    // An index of -1, left by a mixed selection with no choice made, gives none.
    return index >= 0 ? std::optional<int>(index) : std::nullopt;
}

TdlgChartHeight::Option TdlgChartHeight::option() const
{
    // checkedId is -1 when no button is checked; clamping turns that into SelectedCharts.
    return Option(std::max(0, m_options->checkedId()));
}

bool RunChartHeight(QWidget *parent, EditorState &state)
{
    TChart *current = state.chartEdit.current;
    if (!current)
        return false;
    const QList<TChart *> selected = state.chartEdit.editedCharts();
    const bool heightFollowsLine = state.settings.ChartHeightRatio;
    TdlgChartHeight dialog(*current, selected, heightFollowsLine, parent);
    if (RunModal(dialog) != QDialog::Accepted)
        return false;

    OwnedList<TItem> &items = state.schedule.itemlist;
    // An item index out of range leaves no item, and ItemCharts then falls back to the selection.
    TItem *item = current->itemIndex >= 0 && current->itemIndex < int(items.size())
                      ? items[current->itemIndex].get()
                      : nullptr;
    QList<TChart *> charts;
    EditKind kind = EditKind::ChartEdit;
    switch (dialog.option()) {
    case TdlgChartHeight::SelectedCharts:
        // The step is a multi-chart edit for two or more selected charts or for all charts;
        // ItemCharts keeps the single-chart kind.
        kind = selected.size() >= 2 ? EditKind::ChartsEdit : EditKind::ChartEdit;
        charts = selected;
        break;
    case TdlgChartHeight::ItemCharts:
        charts = item ? ChartsOfItem(*item) : selected;
        break;
    case TdlgChartHeight::AllCharts:
        kind = EditKind::ChartsEdit;
        charts = ChartsOfSchedule(state.schedule);
        break;
    }
    // A blank height keeps each chart's own, as a blank position does.
    state.edits.edit(kind, ChartsScope(charts), [&] {
        SetChartHeightAndPosition(charts, dialog.height(), dialog.position(), heightFollowsLine);
        return true;
    });
    return true;
}
