#pragma once

#include "reports/CustomDesign.h"

#include <QDialog>
#include <QStringList>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace rs {

class Prompt;

// "Custom Report": four criteria rows joined by AND or OR, the fields to print and the sort
// field. After Continue its tag is "GO" and design() holds what was chosen; after Cancel the tag
// is "CANCEL". The caller runs it through Dialogs and unloads it afterwards.
class frmCustomRept final : public QDialog {
    Q_OBJECT
public:
    struct Host {
        QStringList categories; // the open file's lists, in table order
        QStringList media;
        std::function<bool()> toolTipsOn;  // the main window's "Show Tool Tips"
        std::function<bool(int)> showHelp; // false when there is no help to show
    };

    frmCustomRept(Prompt& prompt, Host host, QWidget* parent = nullptr);

    QString tag() const { return m_tag; }
    CustomDesign design() const;

    // The dialog's start state.
    void ClearCriteria();
    // Continue is enabled exactly when row 1 is complete.
    void Chk4Continue();
    void cmdCustRept_Click(int index);

    // User actions, as the controls raise them.
    void fieldPicked(int row);
    void conditionPicked(int row);
    void typePicked(int row);
    void valueTyped(int row);

    // cboSrch<row>: 0 field, 1 condition, 2 type pick list.
    QComboBox* cboSrch(int row, int index) const { return m_lists[size_t(row)][size_t(index)]; }
    QLineEdit* txtSrch(int row) const { return m_values[size_t(row)]; }
    // optAndOr<connector>: 0 "... AND ...", 1 "... OR ...".
    QRadioButton* optAndOr(int connector, int index) const { return m_joins[size_t(connector)][size_t(index)]; }
    QWidget* pnlAndOr(int connector) const { return m_joinPanels[size_t(connector)]; }
    QCheckBox* chkFields(int index) const { return m_fields[size_t(index)]; }
    QComboBox* cboSort() const { return m_sort; }
    QPushButton* cmdCustRept(int index) const { return m_buttons[size_t(index)]; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool rowComplete(int row) const;
    void setRowEnabled(int row, bool on);
    void setJoinEnabled(int connector, bool on);
    bool joinEnabled(int connector) const;
    void afterRowOnePick();
    void helpRequested();
    // A typed key the value boxes refuse: beep and say why.
    bool refuseKey(const QString& typed);

    Prompt& m_prompt;
    Host m_host;
    std::array<std::array<QComboBox*, 3>, 4> m_lists{};
    std::array<QLineEdit*, 4> m_values{};
    std::array<QString, 4> m_pickFor; // field each pick list was last filled for
    std::array<QString, 4> m_textAtFocus;
    std::array<QString, 4> m_accepted; // each value box's text before the last edit
    std::array<std::array<QRadioButton*, 2>, 3> m_joins{};
    std::array<QWidget*, 3> m_joinPanels{};
    std::array<QCheckBox*, 6> m_fields{};
    QComboBox* m_sort = nullptr;
    std::array<QPushButton*, 3> m_buttons{};
    QString m_tag;
};

} // namespace rs
