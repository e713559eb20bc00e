#include "platform/ui/dialogbase.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A dialog whose input is valid when its box holds text.
class NameDialog : public DialogBase
{
public:
    NameDialog() : DialogBase(QStringLiteral("dlgName"), QStringLiteral("名前"))
    {
        name = new QLineEdit(this);
        name->setObjectName(QStringLiteral("edtName"));
        notes = new QPlainTextEdit(this);
        notes->setObjectName(QStringLiteral("memNotes"));
        auto *body = new QVBoxLayout;
        body->addWidget(name);
        body->addWidget(notes);
        setBodyLayout(body);
    }

    QLineEdit *name;
    QPlainTextEdit *notes;
    int checks = 0;

protected:
    bool commitInput() override
    {
        ++checks;
        return !name->text().isEmpty();
    }
};

} // namespace

class TestDialogBase : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void buttonsAndNames();
    void commitWithoutExec();
    void enterCommitsOutsideMultiLineBoxes();
    void okAndAcceptRunTheCheck();
    void bodyHasTheFocusWhenShown();
};

void TestDialogBase::buttonsAndNames()
{
    NameDialog dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("dlgName"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("名前"));
    auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("btnOk"));
    auto *cancel = dialog.findChild<QPushButton *>(QStringLiteral("btnCancel"));
    QVERIFY(ok && cancel);
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QCOMPARE(cancel->text(), QStringLiteral("キャンセル"));
    QVERIFY(ok->isDefault());
    // The body lies above the buttons.
    dialog.show();
    QVERIFY(dialog.name->geometry().bottom() < ok->geometry().top());
}

void TestDialogBase::commitWithoutExec()
{
    NameDialog dialog;
    dialog.show();
    QVERIFY(!dialog.commit());
    QVERIFY(dialog.isVisible());
    dialog.name->setText(QStringLiteral("設計"));
    QVERIFY(dialog.commit());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
}

void TestDialogBase::enterCommitsOutsideMultiLineBoxes()
{
    NameDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));

    // Enter in the multi-line box is a new line.
    dialog.notes->setFocus();
    dialog.notes->setPlainText(QStringLiteral("一行目"));
    dialog.notes->moveCursor(QTextCursor::End);
    QTest::keyClick(dialog.notes, Qt::Key_Return);
    QCOMPARE(dialog.checks, 0);
    QCOMPARE(dialog.notes->toPlainText(), QStringLiteral("一行目\n"));

    // Enter in a one-line box commits; the refused input keeps the dialog open.
    dialog.name->setFocus();
    QTest::keyClick(dialog.name, Qt::Key_Return);
    QCOMPARE(dialog.checks, 1);
    QVERIFY(dialog.isVisible());

    // Enter on the focused Cancel button commits too: it is never the default.
    dialog.name->setText(QStringLiteral("設計"));
    auto *cancel = dialog.findChild<QPushButton *>(QStringLiteral("btnCancel"));
    cancel->setFocus();
    QTest::keyClick(cancel, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(dialog.checks, 2);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void TestDialogBase::okAndAcceptRunTheCheck()
{
    NameDialog dialog;
    dialog.show();
    dialog.accept();
    QCOMPARE(dialog.checks, 1);
    QVERIFY(dialog.isVisible());
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("btnOk")), Qt::LeftButton);
    QCOMPARE(dialog.checks, 2);
    QVERIFY(dialog.isVisible());
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("btnCancel")), Qt::LeftButton);
    QCOMPARE(dialog.checks, 2);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void TestDialogBase::bodyHasTheFocusWhenShown()
{
    NameDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(dialog.name));
    // Tab goes on within the body.
    QTest::keyClick(dialog.name, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(dialog.notes));
}

QTEST_MAIN(TestDialogBase)
#include "tst_dialogbase.moc"
