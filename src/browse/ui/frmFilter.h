#pragma once

#include "browse/FilterStatement.h"

#include <QDialog>
#include <QStringList>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace rs {

class Prompt;

// "Set Custom Filter": six condition lines (Video Title, Star(s), Category Type, Media Type,
// Volume Number, Location), the ALL box and Okay, Help, Cancel. After Okay its tag is "FILTER"
// and the hidden label lblSQL holds the statement; after Cancel the tag is empty.
class frmFilter final : public QDialog {
    Q_OBJECT
public:
    frmFilter(const QStringList& categories, const QStringList& media, Prompt& prompt,
              std::function<bool(int)> showHelp, QWidget* parent = nullptr);

    QString tag() const { return m_tag; }
    QString statement() const;
    // True when a text box holds non-blank text or a list shows a non-blank entry.
    bool ChkEntries() const;
    // The statement built from the lines; empty when no condition is set.
    QString SetupFilter() const;

    QLineEdit* txtFilter(int line) const { return m_text.at(static_cast<size_t>(line)); }
    QComboBox* cboCatType() const { return m_cats; }
    QComboBox* cboMedType() const { return m_media; }
    QCheckBox* chkFullWord(int line) const { return m_fullWord.at(static_cast<size_t>(line)); }
    QCheckBox* chkAllTrue() const { return m_allTrue; }
    QPushButton* cmdFilter(int index) const { return m_buttons.at(static_cast<size_t>(index)); }

    void cmdFilter_Click(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FilterLines lines() const;

    Prompt& m_prompt;
    void showHelp();

    std::function<bool(int)> m_showHelp; // false when there is no help to show
    std::array<QLineEdit*, 6> m_text{};  // lines 0, 1, 4, 5
    QComboBox* m_cats = nullptr;
    QComboBox* m_media = nullptr;
    std::array<QCheckBox*, 6> m_fullWord{};
    QCheckBox* m_allTrue = nullptr;
    std::array<QPushButton*, 3> m_buttons{};
    QLabel* m_sql = nullptr;
    QWidget* m_lastFocused = nullptr;
    QString m_tag;
};

} // namespace rs
