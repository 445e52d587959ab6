#pragma once
// The header of the settings popups: the name of the function the control has now.
#include "ui/kit/controls/VXFlippedView.h"

class QLabel;

class VXSettingTopView : public VXFlippedView
{
    Q_OBJECT
public:
    static constexpr int kHeight = 74;
    explicit VXSettingTopView(QWidget *parent = nullptr);
    // Gives a settings popup its frame (rounded, with a thin grey border) and its header.
    static VXSettingTopView *addTo(VXFlippedView *popup);
    QLabel *actionNameLabel() const { return m_actionName; }
    // The display name of the key; empty for a key without one.
    void showActionKey(const QString &actionKey);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_actionName = nullptr;
    VXFlippedView *m_line = nullptr;
};
