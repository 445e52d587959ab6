#pragma once
// The welcome note shown for a second at start.
#include "ui/kit/VXModel.h"
#include "ui/kit/popup/VXPopUpBaseView.h"

class QLabel;

class VXWelcomeViewModel : public VXModel
{
    Q_OBJECT
public:
    static QSharedPointer<VXWelcomeViewModel> model() { return QSharedPointer<VXWelcomeViewModel>::create(); }
};

class VXWelcomeView : public VXPopUpBaseView
{
    Q_OBJECT
public:
    using VXPopUpBaseView::VXPopUpBaseView;
    void setupConfig() override;
    QSizeF viewSize() const override { return QSizeF(400, 150); }
    QPointF popUpCenter() const override { return QPointF(500, 350); }

private:
    // Found by its object name from outside.
    QLabel *titleLabel = nullptr;
};
