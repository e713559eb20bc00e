#pragma once

#include "import/csvimport.h"
#include "platform/ui/dialogbase.h"

#include <functional>

class QComboBox;
class QLineEdit;
class QListWidget;

// "CSVファイルからインポート": the path of the file to import and its encoding. OK checks the path
// and runs the import; the dialog stays open when the path is missing or wrong, or the file cannot
// be read. The encoding box shows the encoding the file's bytes show as soon as the path names a
// file; the user may choose another, which the import then takes.
class TdlgImport : public DialogBase
{
    Q_OBJECT
public:
    using RunImport = std::function<bool(const QString &path, CsvImport::Encoding encoding)>;
    // `runImport` imports the file at the path in the encoding and returns false (having said
    // why) when it could not be read.
    TdlgImport(RunImport runImport, QWidget *parent = nullptr);

    QLineEdit *pathBox() const { return m_edtCsv; }
    QComboBox *encodingBox() const { return m_cmbEncoding; }
    CsvImport::Encoding encoding() const;
    void setEncoding(CsvImport::Encoding encoding);

protected:
    bool commitInput() override;

private:
    void browse();
    // The path changed: the encoding its file's bytes show.
    void detectEncoding();

    RunImport m_runImport;
    QLineEdit *m_edtCsv;
    QComboBox *m_cmbEncoding;
};

// "取り込みエラーの内容": the rows of the file that were not imported, with their line numbers.
class TdlgImportError : public DialogBase
{
    Q_OBJECT
public:
    TdlgImportError(const QString &fileName, const QStringList &errors, QWidget *parent = nullptr);

    QString message() const;
    QStringList errors() const;

private:
    QString m_message;
    QListWidget *m_lbxMessage;
};
