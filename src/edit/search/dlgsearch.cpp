/*
 * Builds the search dialog from a SearchState held by reference and writes the user's choices back
 * into that same state when commitInput runs on OK. The constructor fills each control from the
 * state, so reopening the dialog shows the previous text, target, direction and case setting.
 * commitInput records the typed text in the history first, then stores the three flags.
 */
#include "dlgsearch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Puts two radio buttons in a titled, named group box with a horizontal layout. The layout
// reparents the buttons to the box, and auto-exclusive radio buttons exclude only siblings with
// the same parent, so the target pair and the direction pair do not clear each other.
QGroupBox *radioGroup(const QString &name, const QString &title, QRadioButton *first, QRadioButton *second)
{
    auto *group = new QGroupBox(title);
    group->setObjectName(name);
    auto *layout = new QHBoxLayout(group);
    layout->addWidget(first);
    layout->addWidget(second);
    return group;
}

} // namespace

TdlgSearch::TdlgSearch(SearchState &state, QWidget *parent)
    : DialogBase(QStringLiteral("dlgSearch"), QStringLiteral("検索"), parent), m_state(state)
{
    m_cmbSearchText = new QComboBox;
    m_cmbSearchText->setObjectName(QStringLiteral("cmbSearchText"));
    m_cmbSearchText->setEditable(true);
    // NoInsert keeps Enter from adding the typed text to the list, so the history changes only
    // through SearchState::remember in commitInput.
    m_cmbSearchText->setInsertPolicy(QComboBox::NoInsert);
    m_cmbSearchText->setAttribute(Qt::WA_InputMethodEnabled, true);
    m_cmbSearchText->addItems(state.history);
    // Index 0 shows the most recent search text; with an empty history, -1 leaves the edit field
    // blank.
    m_cmbSearchText->setCurrentIndex(state.history.isEmpty() ? -1 : 0);
    m_cmbSearchText->setMinimumWidth(240);

    m_rbItems = new QRadioButton(QStringLiteral("項目"));
    m_rbItems->setObjectName(QStringLiteral("rbItems"));
    m_rbCharts = new QRadioButton(QStringLiteral("チャート"));
    m_rbCharts->setObjectName(QStringLiteral("rbCharts"));
    (state.charts ? m_rbCharts : m_rbItems)->setChecked(true);
    m_rbUp = new QRadioButton(QStringLiteral("上検索"));
    m_rbUp->setObjectName(QStringLiteral("rbUp"));
    m_rbDown = new QRadioButton(QStringLiteral("下検索"));
    m_rbDown->setObjectName(QStringLiteral("rbDown"));
    (state.upward ? m_rbUp : m_rbDown)->setChecked(true);
    m_cbxCase = new QCheckBox(QStringLiteral("大文字/小文字の区別"));
    m_cbxCase->setObjectName(QStringLiteral("cbxCase"));
    m_cbxCase->setChecked(state.caseSensitive);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("検索文字列"), m_cmbSearchText);
    auto *layout = new QVBoxLayout;
    layout->addLayout(form);
    auto *groups = new QHBoxLayout;
    groups->addWidget(
        radioGroup(QStringLiteral("rgpTarget"), QStringLiteral("検索対象"), m_rbItems, m_rbCharts));
    groups->addWidget(
        radioGroup(QStringLiteral("rgpDirection"), QStringLiteral("検索方向"), m_rbUp, m_rbDown));
    layout->addLayout(groups);
    layout->addWidget(m_cbxCase);
    setBodyLayout(layout);
}

bool TdlgSearch::commitInput()
{
    // remember puts the current text first in the history, so SearchState::text() returns it for
    // the search that follows. Returning true lets the dialog accept, since no input is refused
    // here.
    m_state.remember(m_cmbSearchText->currentText());
    m_state.charts = m_rbCharts->isChecked();
    m_state.upward = m_rbUp->isChecked();
    m_state.caseSensitive = m_cbxCase->isChecked();
    return true;
}
