/*
 * Builds a small dialog around one text box and checks the number in it against the page count.
 * Key presses in the box pass through an event filter first, which lets digits, dots and a few
 * editing keys in. Enter and Escape run the same handlers as the two buttons. The result is not
 * stored apart: page() parses the box's text afresh on each call.
 */
#include "reports/ui/GotoPage.h"

#include "common/Prompt.h"
#include "common/ui/WindowHelpers.h"
#include "reports/ReportMessages.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace rs {

GotoPage::GotoPage(int pageCount, Prompt& prompt, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_pages(pageCount), m_prompt(prompt)
{
    setObjectName(QStringLiteral("GotoPage"));
    setWindowTitle(QStringLiteral("Go To Page"));
    auto* label = new QLabel(QStringLiteral("Go To &Page Number:"), this);
    label->setObjectName(QStringLiteral("lblPage"));
    m_input = new QLineEdit(this);
    m_input->setObjectName(QStringLiteral("txtPage"));
    m_input->setMaxLength(6);
    label->setBuddy(m_input);
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_input, 0, 1);
    grid->addWidget(m_ok, 1, 0);
    grid->addWidget(m_cancel, 1, 1);
    m_input->setWhatsThis(QStringLiteral("The number of the page to show, from 1 to the report's page count"));
    m_ok->setWhatsThis(QStringLiteral("Show the page of this number"));
    m_cancel->setWhatsThis(QStringLiteral("Stay on the page shown now"));
    m_input->installEventFilter(this);
    connect(m_ok, &QPushButton::clicked, this, &GotoPage::cmdOK_Click);
    connect(m_cancel, &QPushButton::clicked, this, &GotoPage::cmdCancel_Click);
    adjustSize();
    CenterOnWorkArea(*this);
}

int GotoPage::page() const
{
    bool ok = false;
    const double v = m_input->text().trimmed().toDouble(&ok);
    // The fraction is cut off: 2.9 gives 2, and 0.5 gives 0, which cmdOK_Click refuses.
    return ok ? int(v) : 0;
}

void GotoPage::cmdOK_Click()
{
    const int p = page();
    // The 0 that page() gives for unreadable text fails here too. The dialog stays open with the
    // text selected, so the next digit replaces it.
    if (p < 1 || p > m_pages) {
        m_prompt.beep();
        m_prompt.message(reportmsg::gotoRange(m_pages));
        m_input->setFocus();
        m_input->selectAll();
        return;
    }
    accept();
}

void GotoPage::cmdCancel_Click()
{
    // Clearing the box makes page() return 0 after a cancel, whatever was typed before.
    m_input->clear();
    reject();
}

// Returning false hands the key on to the box; returning true swallows it.
bool GotoPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_input && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Escape)
            return false; // the dialog's OK and Cancel
        if (key->modifiers() & Qt::ControlModifier)
            return true;
        const QString text = key->text();
        if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab
            || key->key() == Qt::Key_Left || key->key() == Qt::Key_Right || key->key() == Qt::Key_Delete
            || key->key() == Qt::Key_Home || key->key() == Qt::Key_End)
            return false;
        if (text.size() == 1 && (text[0].isDigit() || text[0] == u'.'))
            return false;
        m_prompt.beep();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void GotoPage::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        cmdOK_Click();
        return;
    }
    // QDialog's own Escape handling would reject without clearing the box.
    if (event->key() == Qt::Key_Escape) {
        cmdCancel_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace rs
