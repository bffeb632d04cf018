#pragma once

#include <QDialog>
#include <array>

class QGroupBox;
class QRadioButton;
class QToolButton;

namespace rs {

// "Change report style...": three tiles, each above the option button of its style. The chosen
// style is read from the panel vseReptStyle's "tag" property after the dialog hides.
class PrntStyle final : public QDialog {
    Q_OBJECT
public:
    PrntStyle(int currentStyle, QWidget* parent = nullptr);

    // The style the panel's tag holds.
    int chosenStyle() const;
    QToolButton* tile(int index) const { return m_tiles[size_t(index)]; }
    QRadioButton* option(int index) const { return m_options[size_t(index)]; }

    void tileClick(int index);
    void optionChosen(int index);
    void cmdOkay_Click();
    void cmdCancel_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    int m_opened;
    bool m_inTileClick = false;
    QGroupBox* m_panel;
    std::array<QToolButton*, 3> m_tiles{};
    std::array<QRadioButton*, 3> m_options{};
};

} // namespace rs
