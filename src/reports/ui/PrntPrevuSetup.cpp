// The preview window's Setup frame at work: printer, page, font and style, notes and top margin.
#include "reports/ui/PrntPrevu.h"

#include "common/Dialogs.h"
#include "common/Prompt.h"
#include "reports/ReportMessages.h"
#include "reports/ui/PrntStyle.h"

#include <QCheckBox>
#include <QLineEdit>

#include <algorithm>
#include <iterator>

namespace rs {

// The settings are noted before the dialog and compared after it, so pressing OK without a change
// costs no new compose. A change of device, orientation or paper size recomposes the report and
// refreshes the printer's name.
void PrntPrevu::cmdPrinterSetup_Click()
{
    const QString device = m_engine.device();
    const int orientation = m_engine.orientation();
    const int paper = m_engine.paperSize();
    if (!m_engine.printerDialog())
        return;
    if (device != m_engine.device() || orientation != m_engine.orientation() || paper != m_engine.paperSize()) {
        m_printerName = m_engine.hasPrinter() ? m_engine.device() : QStringLiteral("(none)");
        RecomposeRept();
    }
}

void PrntPrevu::cmdPageSetup_Click()
{
    // The four margins are compared exactly, in the same order as in the array taken after the
    // dialog. One differing value is enough to recompose.
    const double margins[] = {m_engine.marginLeft(), m_engine.marginRight(), m_engine.marginTop(),
                              m_engine.marginBottom()};
    const QString device = m_engine.device();
    const int orientation = m_engine.orientation();
    const int paper = m_engine.paperSize();
    if (!m_engine.pageSetupDialog())
        return;
    const double after[] = {m_engine.marginLeft(), m_engine.marginRight(), m_engine.marginTop(),
                            m_engine.marginBottom()};
    if (!std::equal(std::begin(margins), std::end(margins), std::begin(after)) || device != m_engine.device()
        || orientation != m_engine.orientation() || paper != m_engine.paperSize())
        RecomposeRept();
}

// Returns true only if the font changed and the engine took it, and the caller then recomposes. A
// chosen font without a positive point size, as Qt reports for one set in pixels, keeps the
// present size.
bool PrntPrevu::FontSelect()
{
    const ReportFont kept = m_settings.font;
    QFont initial(kept.name);
    initial.setPointSizeF(kept.size);
    initial.setBold(kept.bold());
    initial.setItalic(false);
    const std::optional<QFont> chosen = m_ctx.fontChooser->choose(initial, this);
    if (!chosen)
        return false;
    // Point sizes stay point sizes: no round trip through screen pixels.
    const ReportFont font =
        fontFromChoice(chosen->family(), chosen->pointSizeF() > 0 ? chosen->pointSizeF() : kept.size, chosen->weight());
    if (font == kept)
        return false;
    // The name goes first, as the engine may refuse it. The settings are written only after that
    // test, so a refused font leaves them as they were.
    m_engine.setFontName(font.name);
    if (m_engine.error() != engine_err::None && m_engine.error() != engine_err::StartFailed) {
        m_ctx.services.prompt->beep();
        m_ctx.services.prompt->message(reportmsg::fontNotSupported());
        return false;
    }
    m_engine.setFontSize(font.size);
    m_engine.setFontBold(font.bold());
    m_settings.font = font;
    m_pending = true;
    m_fontChanged = true;
    return true;
}

void PrntPrevu::cmdFontSetup_Click()
{
    if (FontSelect())
        RecomposeRept();
}

void PrntPrevu::cmdStyle_Click()
{
    PrntStyle dialog(m_settings.style, this);
    giveHelpKey(dialog);
    m_ctx.services.dialogs->run(dialog);
    // Read however the dialog was closed: Cancel puts the opening style back in its tag, so the
    // comparison below finds no change.
    const int chosen = dialog.chosenStyle();
    if (chosen != m_settings.style) {
        m_settings.style = chosen;
        RecomposeRept();
    }
}

void PrntPrevu::cmdDefaults_Click()
{
    // The old document is dropped before the defaults are set, and the new one is composed from
    // them afterwards.
    m_engine.killDoc();
    SetDefaults();
    RecomposeRept();
}

void PrntPrevu::chkInclNotes_Click()
{
    m_settings.includeNotes = m_chkInclNotes->isChecked();
    RecomposeRept();
}

// Called by eventFilter when the margin box loses focus. The text is normalized before it is
// compared, so another spelling of the same margin does not recompose.
void PrntPrevu::txtTopMargin_LostFocus()
{
    if (m_loading)
        return;
    const QString text = normalizedMargin(m_txtTopMargin->text());
    m_txtTopMargin->setText(text);
    if (text != m_remembered) {
        // Updated at once, so losing the focus again with the same text does nothing.
        m_remembered = text;
        m_settings.firstPageTopMargin = marginInches(text);
        m_pending = true;
        RecomposeRept();
    }
}

} // namespace rs
