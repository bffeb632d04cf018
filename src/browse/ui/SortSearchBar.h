#pragma once

#include "browse/SortLists.h"
#include "browse/ViewRules.h"

#include <QVector>
#include <QWidget>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace rs {

// The sort and search bar pnlSortSrch: the sort field list cboSort, the title-letter list
// cboViewRecs, the search field, criterion and type pick lists cboSrch 0..2, the search text
// txtSrch and the buttons cmdSrch 0..2. Every control carries its status-bar help text in the
// "tag" property. The browse commands reach the sort and title-letter lists through SortLists.
class SortSearchBar final : public QWidget, public SortLists {
    Q_OBJECT
public:
    explicit SortSearchBar(QWidget* parent = nullptr);

    QComboBox* cboSort() const { return m_sort; }
    QComboBox* cboViewRecs() const { return m_view; }
    QComboBox* cboSrch(int index) const { return m_srch.at(static_cast<size_t>(index)); }
    QLineEdit* txtSrch() const { return m_text; }
    QPushButton* cmdSrch(int index) const { return m_buttons.at(static_cast<size_t>(index)); }

    // Refills a list with coded entries, kept in alphabetical order.
    static void fillSorted(QComboBox* box, const QVector<CodedEntry>& entries);
    // Adds one text to a list kept in alphabetical order; returns its index.
    static int addSorted(QComboBox* box, const QString& text, int code = 0);
    // Selects the entry with exactly this text without running any handler; false when absent.
    static bool selectText(QComboBox* box, const QString& text);

    static QString searchButtonHelp(int index);

    // SortLists
    std::optional<int> selectedSortCode() const override;
    bool selectSortField(const QString& text) override;
    void setSortEnabled(bool enabled) override;
    int letterIndex() const override;
    void selectLetter(int index) override;

signals:
    // The user picked an entry of the sort list or the title-letter list.
    void sortPicked();
    void viewPicked(int index);

private:
    QComboBox* m_sort;
    QComboBox* m_view;
    std::array<QComboBox*, 3> m_srch{};
    QLineEdit* m_text;
    std::array<QPushButton*, 3> m_buttons{};
};

} // namespace rs
