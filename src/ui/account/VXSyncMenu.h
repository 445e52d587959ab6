#pragma once
// The small menu of the sync button: upload the current settings, or download them.
#include "ui/kit/VXModel.h"
#include "ui/kit/popup/VXPopUpBaseView.h"

#include <QPointer>

class VXHalfRoundBtn;

class VXSyncMenuModel : public VXModel
{
    Q_OBJECT
    Q_PROPERTY(QString uploadEvent READ uploadEvent WRITE setUploadEvent)
    Q_PROPERTY(QString downloadEvent READ downloadEvent WRITE setDownloadEvent)
    VX_MODEL_FIELD(QString, uploadEvent, setUploadEvent)
    VX_MODEL_FIELD(QString, downloadEvent, setDownloadEvent)
public:
    static QSharedPointer<VXSyncMenuModel> uploadEvent(const QString &uploadEvent, const QString &downloadEvent);
};

class VXSyncMenu : public VXPopUpBaseView
{
    Q_OBJECT
public:
    using VXPopUpBaseView::VXPopUpBaseView;
    void setupConfig() override;
    void updateModel(const QSharedPointer<QObject> &model) override;
    // 180 × 90 in English, 120 × 90 in Chinese.
    QSizeF viewSize() const override;
    QPointF popUpCenter() const override { return QPointF(830, 100); }

    QSharedPointer<VXSyncMenuModel> model;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Found by their object names, "uploadBtn" and "downloadBtn".
    QPointer<VXHalfRoundBtn> uploadBtn;
    QPointer<VXHalfRoundBtn> downloadBtn;
};
