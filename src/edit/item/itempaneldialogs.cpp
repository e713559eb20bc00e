#include "edit/item/itempaneldialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

constexpr int kMinLineHeight = 20;
constexpr int kMaxLineHeight = 2000;

} // namespace

TdlgItemHeight::TdlgItemHeight(int lineHeight, QWidget *parent)
    : DialogBase(QStringLiteral("dlgItemHeight"), QStringLiteral("項目の縦幅設定"), parent)
{
    auto *layout = new QVBoxLayout;
    auto *row = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("縦幅"), this);
    m_speHeight = new QSpinBox(this);
    m_speHeight->setObjectName(QStringLiteral("speHeight"));
    m_speHeight->setRange(kMinLineHeight, kMaxLineHeight);
    m_speHeight->setValue(lineHeight);
    label->setBuddy(m_speHeight);
    row->addWidget(label);
    row->addWidget(m_speHeight, 1);
    layout->addLayout(row);
    m_ckbAll = new QCheckBox(QStringLiteral("全項目を変更"), this);
    m_ckbAll->setObjectName(QStringLiteral("ckbAll"));
    layout->addWidget(m_ckbAll);
    setBodyLayout(layout);
}

int TdlgItemHeight::lineHeight() const
{
    return m_speHeight->value();
}

bool TdlgItemHeight::allItems() const
{
    return m_ckbAll->isChecked();
}

TdlgItemMove::TdlgItemMove(int position, int itemCount, QWidget *parent)
    : DialogBase(QStringLiteral("dlgItemMove"), QStringLiteral("項目の移動"), parent)
{
    auto *row = new QHBoxLayout;
    m_lblRow = new QLabel(QStringLiteral("%1行目から").arg(position + 1), this);
    m_lblRow->setObjectName(QStringLiteral("lblRow"));
    m_cmbRow = new QComboBox(this);
    m_cmbRow->setObjectName(QStringLiteral("cmbRow"));
    for (int row = 1; row <= itemCount; ++row)
        m_cmbRow->addItem(QString::number(row));
    m_cmbRow->setCurrentIndex(position);
    row->addWidget(m_lblRow);
    row->addWidget(m_cmbRow, 1);
    row->addWidget(new QLabel(QStringLiteral("行目へ移動"), this));
    setBodyLayout(row);
}

int TdlgItemMove::target() const
{
    return m_cmbRow->currentIndex();
}
