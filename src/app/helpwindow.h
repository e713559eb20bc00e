#pragma once

#include <QDialog>
#include <QList>

class QLineEdit;
class QListWidget;
class QTextBrowser;

// The help window ("frmHelp"): the user guide with its contents list and a search box. The
// contents list holds the guide's sections; a search keeps the sections that hold the text and
// marks its first place in the page. Not modal.
class HelpWindow : public QDialog
{
    Q_OBJECT
public:
    // `guidePath`: the guide's HTML file (its pictures lie beside it); empty or missing, the short
    // built-in overview is shown.
    HelpWindow(const QString &guidePath, QWidget *parent = nullptr);

    // Scrolls to the section `topic` (an anchor of the guide, a dialog's control name) and
    // selects it in the contents; false when the guide has no such section.
    bool showTopic(const QString &topic);
    // Keeps the sections that hold `text` (all for an empty text) and marks the first place of it
    // in the page; returns the number of sections kept.
    int search(const QString &text);

private:
    struct Section
    {
        QString anchor;
        QString title;
        QString text; // the section's plain text, for the search
        int level = 2;
    };
    void readSections(const QString &html);
    void fillContents(const QString &text);

    QLineEdit *m_edtSearch;
    QListWidget *m_lstContents;
    QTextBrowser *m_txbHelp;
    QList<Section> m_sections;
};
