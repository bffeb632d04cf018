#pragma once

#include "app/TipList.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

namespace rs {

struct ProcessState;
class Prompt;

// The Tip of the Day window. Load() reads the tips file and the "Show Tips at Startup" choice;
// without a tips file the window stays hidden and Load() returns false.
class frmTip final : public QDialog {
    Q_OBJECT
public:
    frmTip(ProcessState& state, Prompt& prompt, std::function<double()> random, QWidget* owner);

    bool Load();
    // "&Next Tip" and the first display.
    void DoNextTip();
    void DisplayCurrentTip();
    QString currentTip() const;
    const TipList& tips() const { return m_tips; }

    static QString tipsFile(const ProcessState& state);

private:
    void onShowAtStartupToggled(bool ticked);

    ProcessState& m_state;
    Prompt& m_prompt;
    TipList m_tips;
    bool m_loading = false;

    QLabel* m_tipText;
    QCheckBox* m_showAtStartup;
    QPushButton* m_ok;
    QPushButton* m_next;
};

} // namespace rs
