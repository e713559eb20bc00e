#include "platform/ui/dialogbase.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QScrollArea>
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

// A dialog of `rows` boxes, one below the other.
class RowsDialog : public DialogBase
{
public:
    explicit RowsDialog(int rows) : DialogBase(QStringLiteral("dlgRows"), QStringLiteral("行"))
    {
        auto *body = new QFormLayout;
        for (int row = 0; row < rows; ++row) {
            auto *box = new QLineEdit(this);
            box->setObjectName(QStringLiteral("edtRow%1").arg(row));
            body->addRow(QStringLiteral("行 %1").arg(row + 1), box);
            boxes.append(box);
        }
        setBodyLayout(body);
    }
    QList<QLineEdit *> boxes;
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
    void tallBodyScrollsWithTheButtonsInView();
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

// A dialog taller than the screen (a large scale factor on a small screen) keeps OK and Cancel on
// the screen; its body scrolls to every box. One that fits is left as it was laid out.
void TestDialogBase::tallBodyScrollsWithTheButtonsInView()
{
    RowsDialog small(3);
    small.show();
    QVERIFY(QTest::qWaitForWindowExposed(&small));
    QVERIFY(!small.findChild<QScrollArea *>());

    RowsDialog tall(120);
    tall.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tall));
    const QRect screen = tall.screen()->availableGeometry();
    QVERIFY(tall.boxes.first()->sizeHint().height() * 120 > screen.height()); // the case this test is about
    QVERIFY(tall.height() <= screen.height());
    for (QPushButton *button : {tall.okButton(), tall.cancelButton()}) {
        const QRect shown(button->mapTo(&tall, QPoint(0, 0)), button->size());
        QVERIFY2(tall.rect().contains(shown), qPrintable(button->objectName()));
    }
    auto *scroller = tall.findChild<QScrollArea *>();
    QVERIFY(scroller);
    QLineEdit *last = tall.boxes.last();
    last->setFocus();
    scroller->ensureWidgetVisible(last);
    QVERIFY(scroller->viewport()->rect().contains(QRect(last->mapTo(scroller->viewport(), QPoint(0, 0)), last->size())));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("end"));
    QCOMPARE(last->text(), QStringLiteral("end"));
    // Enter still means OK.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(tall.result(), int(QDialog::Accepted));
}

QTEST_MAIN(TestDialogBase)
#include "tst_dialogbase.moc"
