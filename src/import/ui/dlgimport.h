#pragma once

#include "platform/ui/dialogbase.h"

#include <functional>

class QLineEdit;
class QListWidget;

// "CSVファイルからインポート": the path of the file to import. OK checks the path and runs the
// import; the dialog stays open when the path is missing or wrong, or the file cannot be read.
class TdlgImport : public DialogBase
{
    Q_OBJECT
public:
    // `runImport` imports the file at the path and returns false (having said why) when it could
    // not be read.
    TdlgImport(std::function<bool(const QString &path)> runImport, QWidget *parent = nullptr);

    QLineEdit *pathBox() const { return m_edtCsv; }

protected:
    bool commitInput() override;

private:
    void browse();

    std::function<bool(const QString &)> m_runImport;
    QLineEdit *m_edtCsv;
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
