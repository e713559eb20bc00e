/*
 * Implements the prompts with Qt's standard dialogs, each parented to the active window, or shown
 * without a parent when none is active. message() builds its buttons from a small table of
 * standard button, Japanese caption and answer, so the pressed button maps straight back to an
 * Answer and the first entry becomes the default. Colours cross as stored values through Colors; a
 * cancelled file or folder dialog gives an empty string, a cancelled colour or font dialog no
 * value.
 */
#include "qtprompts.h"

#include "colors.h"

#include <QDir>
#include <QFileInfo>

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QPushButton>

QWidget *QtPrompts::parentWindow()
{
    return QApplication::activeWindow();
}

Prompts::Answer QtPrompts::message(Kind kind, const QString &text, Buttons buttons)
{
    QMessageBox box(parentWindow());
    box.setWindowTitle(MessageBoxTitle());
    // Plain text keeps markup-like characters in the message from being read as rich text.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    switch (kind) {
    case Kind::Warning: box.setIcon(QMessageBox::Warning); break;
    case Kind::Error: box.setIcon(QMessageBox::Critical); break;
    case Kind::Confirmation: box.setIcon(QMessageBox::Question); break;
    case Kind::Information: box.setIcon(QMessageBox::Information); break;
    }

    struct Choice { QMessageBox::StandardButton button; const char *caption; Answer answer; };
    QList<Choice> choices;
    switch (buttons) {
    case Buttons::Ok: choices = {{QMessageBox::Ok, "OK", Answer::Ok}}; break;
    case Buttons::OkCancel:
        choices = {{QMessageBox::Ok, "OK", Answer::Ok}, {QMessageBox::Cancel, "キャンセル", Answer::Cancel}};
        break;
    case Buttons::YesNo:
        choices = {{QMessageBox::Yes, "はい", Answer::Yes}, {QMessageBox::No, "いいえ", Answer::No}};
        break;
    case Buttons::YesNoCancel:
        choices = {{QMessageBox::Yes, "はい", Answer::Yes},
                   {QMessageBox::No, "いいえ", Answer::No},
                   {QMessageBox::Cancel, "キャンセル", Answer::Cancel}};
        break;
    }
    QMessageBox::StandardButtons standard;
    for (const Choice &c : choices)
        standard |= c.button;
    box.setStandardButtons(standard);
    for (const Choice &c : choices)
        box.button(c.button)->setText(QString::fromUtf8(c.caption));
    // The first choice, OK or Yes, is the default, so Enter takes it.
    box.setDefaultButton(choices.first().button);

    // A box shown during a long operation has the normal cursor while it waits for an answer.
    const bool busy = QGuiApplication::overrideCursor() != nullptr;
    // The override cursor is a stack: the arrow goes on top and the restore pops it, leaving the
    // busy cursor as it was.
    if (busy)
        QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
    if (busy)
        QGuiApplication::restoreOverrideCursor();
    for (const Choice &c : choices)
        if (c.button == pressed)
            return c.answer;
    // Closed with Esc or the title bar: the safest answer the box offers.
    if (buttons == Buttons::YesNoCancel || buttons == Buttons::OkCancel)
        return Answer::Cancel;
    return buttons == Buttons::YesNo ? Answer::No : Answer::Ok;
}

static QString startPath(const Prompts::FileRequest &request)
{
    // Examples: no name gives the folder; "plan.xml" in folder "D:/work" gives "D:/work/plan.xml";
    // an absolute name, or a name with no folder, is used as it is.
    if (request.fileName.isEmpty())
        return request.folder;
    if (request.folder.isEmpty() || QFileInfo(request.fileName).isAbsolute())
        return request.fileName;
    return QDir(request.folder).filePath(request.fileName);
}

QString QtPrompts::openFileName(const FileRequest &request)
{
    return QFileDialog::getOpenFileName(parentWindow(), request.caption, startPath(request), request.filter);
}

QString QtPrompts::saveFileName(const FileRequest &request)
{
    // An instance rather than the static helper, because the static call cannot set a default
    // suffix; AnyFile lets a name that does not exist yet be typed.
    QFileDialog dialog(parentWindow(), request.caption, startPath(request), request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString QtPrompts::folderName(const QString &caption, const QString &startFolder)
{
    return QFileDialog::getExistingDirectory(parentWindow(), caption, startFolder);
}

std::optional<int> QtPrompts::chooseColor(int initialBgr)
{
    const QColor chosen = QColorDialog::getColor(Colors::toQColor(initialBgr), parentWindow());
    // Cancelling gives an invalid colour.
    if (!chosen.isValid())
        return std::nullopt;
    return Colors::toBgr(chosen);
}

std::optional<QFont> QtPrompts::chooseFont(const QFont &initial)
{
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, initial, parentWindow());
    // The ok flag, not the font, tells a cancel apart.
    return ok ? std::optional<QFont>(font) : std::nullopt;
}

bool QtPrompts::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

QStringList QtPrompts::printerNames()
{
    return QPrinterInfo::availablePrinterNames();
}
