/*
 * Builds the help window: the search box above the contents list on the left and the text browser
 * on the right. The constructor loads the guide, or the built-in page, and has readSections split
 * the HTML into sections. fillContents rebuilds the list from those sections, filtered by text.
 * search filters the list and finds the text in the page; showTopic selects and scrolls to an
 * anchor. The sections are read once; the list is rebuilt on every filter.
 */
#include "app/helpwindow.h"

#include "app/helptopics.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Qt's HTML parser drops the tags and turns entities into characters; this is used for the section
// titles and the search text.
QString htmlToPlainText(const QString &html)
{
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

} // namespace

HelpWindow::HelpWindow(const QString &guidePath, QWidget *parent)
    : QDialog(parent), m_edtSearch(new QLineEdit(this)), m_lstContents(new QListWidget(this)),
      m_txbHelp(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("けるばろ２ ヘルプ"));
    // Closing deletes the window, so ShowHelpWindow makes a new one on the next request.
    setAttribute(Qt::WA_DeleteOnClose);
    m_edtSearch->setObjectName(QStringLiteral("edtHelpSearch"));
    m_edtSearch->setPlaceholderText(QStringLiteral("検索"));
    m_edtSearch->setClearButtonEnabled(true);
    m_lstContents->setObjectName(QStringLiteral("lstHelpContents"));
    m_txbHelp->setObjectName(QStringLiteral("txbHelp"));
    // Links inside the guide move within it; addresses outside are not followed.
    m_txbHelp->setOpenExternalLinks(false);

    auto *side = new QWidget(this);
    auto *sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->addWidget(m_edtSearch);
    sideLayout->addWidget(m_lstContents);
    auto *splitter = new QSplitter(this);
    splitter->addWidget(side);
    splitter->addWidget(m_txbHelp);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({220, 620});
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(splitter);
    resize(860, 600);

    QFile file(guidePath);
    // An empty path is checked before opening. A guide that cannot be read falls back to the
    // built-in page, as a missing one does.
    if (!guidePath.isEmpty() && file.open(QIODevice::ReadOnly)) {
        const QString html = QString::fromUtf8(file.readAll());
        // The search path lets the guide's relative picture paths resolve. setSource loads the
        // page itself; the HTML is read here only for the sections.
        m_txbHelp->setSearchPaths({QFileInfo(guidePath).absolutePath()});
        m_txbHelp->setSource(QUrl::fromLocalFile(QFileInfo(guidePath).absoluteFilePath()));
        readSections(html);
    } else {
        m_txbHelp->setHtml(BundledHelpHtml());
        readSections(BundledHelpHtml());
    }
    // An empty filter lists every section.
    fillContents(QString());

    // Activating an entry, for example with Enter, scrolls the page like a click does.
    connect(m_lstContents, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { m_txbHelp->scrollToAnchor(item->data(Qt::UserRole).toString()); });
    connect(m_lstContents, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { m_txbHelp->scrollToAnchor(item->data(Qt::UserRole).toString()); });
    // A search runs only on Return. Typing does not filter, but emptying the box restores the full
    // list at once.
    connect(m_edtSearch, &QLineEdit::returnPressed, this, [this] { search(m_edtSearch->text()); });
    connect(m_edtSearch, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (text.isEmpty())
            search(text);
    });
}

// The pattern matches h2 or h3; `\1` requires the closing tag of the same level, and the anchor
// must come right after the opening tag. A section's text runs from its heading to the next
// heading or the end of the HTML. For example, headings at 100 and 400 in HTML of length 900 give
// sections 100–400 and 400–900. Text before the first heading belongs to no section.
void HelpWindow::readSections(const QString &html)
{
    // A section starts at a heading that carries an anchor: <h2><a name="topic"></a>Title</h2>.
    static const QRegularExpression heading(
        QStringLiteral(R"re(<h([23])[^>]*>\s*<a\s+name="([^"]+)"\s*>\s*</a>(.*?)</h\1>)re"),
        QRegularExpression::DotMatchesEverythingOption);
    QList<QRegularExpressionMatch> matches;
    // All matches are gathered first, because each section's end is where the next match starts.
    for (auto it = heading.globalMatch(html); it.hasNext();)
        matches.append(it.next());
    for (qsizetype i = 0; i < matches.size(); ++i) {
        const QRegularExpressionMatch &match = matches.at(i);
        const qsizetype end = i + 1 < matches.size() ? matches.at(i + 1).capturedStart() : html.size();
        Section section;
        section.level = match.captured(1).toInt();
        section.anchor = match.captured(2);
        section.title = htmlToPlainText(match.captured(3)).trimmed();
        section.text = htmlToPlainText(html.mid(match.capturedStart(), end - match.capturedStart()));
        m_sections.append(section);
    }
}

void HelpWindow::fillContents(const QString &text)
{
    m_lstContents->clear();
    for (const Section &section : std::as_const(m_sections)) {
        if (!text.isEmpty() && !section.text.contains(text, Qt::CaseInsensitive))
            continue;
        // Level-3 sections are indented with a full-width space under their level-2 section.
        auto *entry = new QListWidgetItem(section.level > 2 ? QStringLiteral("　") + section.title : section.title);
        entry->setData(Qt::UserRole, section.anchor);
        m_lstContents->addItem(entry);
    }
}

bool HelpWindow::showTopic(const QString &topic)
{
    // Only the entries currently listed are searched, so a topic that the last search filtered out
    // returns false.
    for (int row = 0; row < m_lstContents->count(); ++row) {
        QListWidgetItem *entry = m_lstContents->item(row);
        if (entry->data(Qt::UserRole).toString() == topic) {
            m_lstContents->setCurrentItem(entry);
            m_txbHelp->scrollToAnchor(topic);
            return true;
        }
    }
    return false;
}

int HelpWindow::search(const QString &text)
{
    fillContents(text);
    if (text.isEmpty())
        return m_lstContents->count();
    // The cursor is moved to the start so that `find` stops at the first occurrence in the page
    // rather than the next one after the old cursor.
    QTextCursor start = m_txbHelp->textCursor();
    start.movePosition(QTextCursor::Start);
    m_txbHelp->setTextCursor(start);
    m_txbHelp->find(text);
    // The first kept section is selected but not scrolled to; the page stays at the text found.
    if (m_lstContents->count() > 0)
        m_lstContents->setCurrentRow(0);
    return m_lstContents->count();
}
