/*
 * Builds the two dialogs of a CSV import. TdlgImport takes a file path and an encoding, and on OK
 * hands them to the import function its caller supplied. Editing the path re-detects the encoding
 * from the file's bytes, and the browse button fills in the path. commitInput refuses an empty
 * path or one that is not a file before the import runs, and passes the import's result back to
 * DialogBase. TdlgImportError only shows the error lines it is given, with one button to close it.
 */
#include "dlgimport.h"

#include "platform/inputfile.h"
#include "platform/ui/prompts.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TdlgImport::TdlgImport(RunImport runImport, QWidget *parent)
    : DialogBase(QStringLiteral("dlgImport"), QStringLiteral("CSVファイルからインポート"), parent),
      m_runImport(std::move(runImport)), m_edtCsv(new QLineEdit(this)), m_cmbEncoding(new QComboBox(this))
{
    m_cmbEncoding->setObjectName(QStringLiteral("cmbEncoding"));
    // Each item carries the enum's int value as its data, so encoding() and setEncoding() work
    // through findData/currentData and do not depend on the order of the items.
    for (CsvImport::Encoding encoding : CsvImport::kEncodings)
        m_cmbEncoding->addItem(CsvImport::encodingName(encoding), int(encoding));
    m_cmbEncoding->setToolTip(QStringLiteral("CSVファイルの文字コードです。"));
    // This fires on every edit of the text, typed or set by browse(). Each edit that names an
    // existing file replaces whatever encoding the user had chosen before.
    connect(m_edtCsv, &QLineEdit::textChanged, this, &TdlgImport::detectEncoding);
    m_edtCsv->setObjectName(QStringLiteral("edtCsv"));
    m_edtCsv->setMinimumWidth(360);
    auto *browseButton = new QPushButton(QStringLiteral("参照(&O)"), this);
    browseButton->setObjectName(QStringLiteral("btnCsv"));
    browseButton->setToolTip(QStringLiteral("CSVファイルを選択します。"));
    connect(browseButton, &QPushButton::clicked, this, &TdlgImport::browse);

    auto *body = new QGridLayout;
    body->addWidget(new QLabel(QStringLiteral("CSVファイルを指定してください。"), this), 0, 0, 1, 2);
    body->addWidget(m_edtCsv, 1, 0);
    body->addWidget(browseButton, 1, 1);
    auto *encodingLabel = new QLabel(QStringLiteral("文字コード"), this);
    encodingLabel->setBuddy(m_cmbEncoding);
    auto *encodingRow = new QHBoxLayout;
    encodingRow->addWidget(encodingLabel);
    encodingRow->addWidget(m_cmbEncoding);
    encodingRow->addStretch();
    body->addLayout(encodingRow, 2, 0, 1, 2);
    setBodyLayout(body);
}

CsvImport::Encoding TdlgImport::encoding() const
{
    // With no current item the data is invalid, and toInt() gives 0, which is cast as it is.
    return CsvImport::Encoding(m_cmbEncoding->currentData().toInt());
}

void TdlgImport::setEncoding(CsvImport::Encoding encoding)
{
    // findData gives -1 for an encoding that has no item, and setCurrentIndex(-1) then leaves the
    // box with nothing selected.
    m_cmbEncoding->setCurrentIndex(m_cmbEncoding->findData(int(encoding)));
}

void TdlgImport::detectEncoding()
{
    const QString path = m_edtCsv->text().trimmed();
    // Partial paths typed key by key, folders and missing files all end here without reading
    // anything.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    // A file that cannot be read keeps the box as it is; OK then says why.
    if (const std::optional<QByteArray> bytes = InputFile::read(path, InputFile::Kind::CsvImport))
        setEncoding(CsvImport::detectEncoding(*bytes));
}

void TdlgImport::browse()
{
    const QString entered = m_edtCsv->text().trimmed();
    Prompts::FileRequest request;
    request.caption = QStringLiteral("CSVファイルからインポート");
    // A relative typed path is resolved against the current directory, so the dialog opens in that
    // path's folder even when the file does not exist.
    request.folder = entered.isEmpty() ? QDir::currentPath() : QFileInfo(entered).absolutePath();
    request.filter = QStringLiteral("CSVファイル (*.csv)");
    request.defaultSuffix = QStringLiteral("csv");
    const QString chosen = prompts().openFileName(request);
    if (!chosen.isEmpty())
        m_edtCsv->setText(QDir::toNativeSeparators(chosen));
}

bool TdlgImport::commitInput()
{
    const QString path = m_edtCsv->text().trimmed();
    // Each refusal shows its message, puts focus back in the path box and returns false, so OK
    // does not accept the input.
    const auto refuse = [this](const QString &message) {
        prompts().error(message);
        m_edtCsv->setFocus();
        return false;
    };
    if (path.isEmpty())
        return refuse(QStringLiteral("CSVファイルを指定してください。"));
    if (!QFileInfo(path).isFile())
        return refuse(QStringLiteral("エラー！ CSVが存在しません。"));
    // The trimmed path is passed on, and the encoding is whatever the box shows now.
    return m_runImport(path, encoding());
}

TdlgImportError::TdlgImportError(const QString &fileName, const QStringList &errors, QWidget *parent)
    : DialogBase(QStringLiteral("dlgImportError"), QStringLiteral("取り込みエラーの内容"), parent),
      m_message(QStringLiteral("対象ファイル[") + QFileInfo(fileName).fileName() +
                QStringLiteral("]の以下の行にエラーがあります。")),
      m_lbxMessage(new QListWidget(this))
{
    auto *label = new QLabel(m_message, this);
    label->setObjectName(QStringLiteral("lblMessage"));
    m_lbxMessage->setObjectName(QStringLiteral("lbxMessage"));
    m_lbxMessage->addItems(errors);
    m_lbxMessage->setMinimumSize(420, 200);
    auto *body = new QVBoxLayout;
    body->addWidget(label);
    body->addWidget(m_lbxMessage);
    setBodyLayout(body);
    // A list to read: one button closes it.
    okButton()->setText(QStringLiteral("閉じる"));
    cancelButton()->hide();
}

QString TdlgImportError::message() const
{
    return m_message;
}

// Rebuilt from the list widget's rows, so it returns exactly what the dialog shows.
QStringList TdlgImportError::errors() const
{
    QStringList texts;
    for (int i = 0; i < m_lbxMessage->count(); ++i)
        texts.append(m_lbxMessage->item(i)->text());
    return texts;
}
