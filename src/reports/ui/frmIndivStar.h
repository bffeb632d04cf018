#pragma once

#include "reports/StarReportRules.h"

#include <QDialog>
#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace rs {

class Prompt;

// "List of Titles for Individual Star(s)": the current title's Star(s) text, or a typed name
// with a condition. After Continue its tag is the chosen option ("0" or "1", "-9" when none);
// after Cancel it is "CANCEL".
class frmIndivStar final : public QDialog {
    Q_OBJECT
public:
    frmIndivStar(Prompt& prompt, std::function<bool(int)> showHelp, QWidget* parent = nullptr);

    // The current title's Star(s) text: shown in the label, or "(blank)" with option 0 unavailable.
    void setCurrentStars(const QString& stars);
    QString tag() const { return m_tag; }
    StarChoice choice() const;

    void optStar_Click(int index);
    void cmdIndivStar_Click(int index);

    QRadioButton* optStar(int index) const { return m_options[size_t(index)]; }
    QLabel* lblSelected() const { return m_selected; }
    QComboBox* cboSrch() const { return m_condition; }
    QLineEdit* txtSrch() const { return m_text; }
    QPushButton* cmdIndivStar(int index) const { return m_buttons[size_t(index)]; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void helpRequested();

    Prompt& m_prompt;
    std::function<bool(int)> m_showHelp;
    std::array<QRadioButton*, 2> m_options{};
    QLabel* m_selected = nullptr;
    QComboBox* m_condition = nullptr;
    QLineEdit* m_text = nullptr;
    std::array<QPushButton*, 2> m_buttons{};
    QString m_textAtFocus;
    QString m_tag;
};

} // namespace rs
