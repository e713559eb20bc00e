#pragma once

#include <QDialog>

#include <functional>

class QBoxLayout;
class QLayout;
class QPushButton;
class QWidget;

// The base of the program's modal dialogs: a body above a row with OK (`btnOk`, the default
// button) and Cancel (`btnCancel`). OK, `accept()` and Enter anywhere but in a multi-line text box
// run `commit()`: it calls the dialog's `commitInput()`, which checks and takes the input; when
// that finds something wrong it shows the message itself and returns false, and the dialog stays
// open. `commit()` can be called without `exec()`, which is how tests drive dialogs. The caller
// applies the result once the dialog was accepted.
class QScrollArea;

class DialogBase : public QDialog
{
    Q_OBJECT
public:
    // `name` is the dialog's control name (its objectName), `caption` its title.
    DialogBase(const QString &name, const QString &caption, QWidget *parent = nullptr);

    // Checks and takes the input, then closes the dialog as accepted; false keeps it open.
    bool commit();
    // OK from anywhere: the same as `commit()`.
    void accept() override;

    // F1 in a dialog asks for the help at the dialog's own page; the program says what that does
    // (an empty handler: nothing). `topic` is the dialog's control name.
    using HelpHandler = std::function<void(QWidget *dialog, const QString &topic)>;
    static void setHelpHandler(HelpHandler handler);

    QPushButton *okButton() const { return m_btnOk; }
    QPushButton *cancelButton() const { return m_btnCancel; }

protected:
    // The dialog's own check of its input; the default takes everything as it is.
    virtual bool commitInput() { return true; }

    // Puts `layout` (or `body`) above the button row.
    void setBodyLayout(QLayout *layout);
    void setBody(QWidget *body);
    // A button of the dialog's own, left of OK and Cancel after those added before; like Cancel it
    // never takes Enter, which always means OK.
    QPushButton *addRowButton(const QString &name, const QString &caption, std::function<void()> clicked);

    void keyPressEvent(QKeyEvent *event) override;
    // The first box of the body takes the focus unless the dialog gave it elsewhere; a dialog
    // larger than the screen gets a body that scrolls, with the buttons always in view.
    void showEvent(QShowEvent *event) override;

private:
    void fitScreen();
    // Puts the body (the first entry of the dialog's layout) into a scroll area.
    void scrollBody();

    QScrollArea *m_bodyScroller = nullptr;
    QBoxLayout *m_layout;
    QBoxLayout *m_buttonRow;
    QPushButton *m_btnOk;
    QPushButton *m_btnCancel;
    int m_rowButtons = 0;
};
