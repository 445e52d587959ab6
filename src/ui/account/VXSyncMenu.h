#pragma once
// The small menu of the sync button: upload the current settings, or download them; export them
// to a file, or import them from one.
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
    Q_PROPERTY(QString exportEvent READ exportEvent WRITE setExportEvent)
    Q_PROPERTY(QString importEvent READ importEvent WRITE setImportEvent)
    VX_MODEL_FIELD(QString, exportEvent, setExportEvent)
    VX_MODEL_FIELD(QString, importEvent, setImportEvent)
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
    // 180 wide in English, 120 in Chinese; a row of 40 per entry, 10 between.
    QSizeF viewSize() const override;
    // Its top where the two-entry menu had it, under the sync button.
    QPointF popUpCenter() const override { return QPointF(830, 55 + viewSize().height() / 2); }

    QSharedPointer<VXSyncMenuModel> model;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Found by their object names, "uploadBtn", "downloadBtn", "exportBtn" and "importBtn".
    QPointer<VXHalfRoundBtn> uploadBtn;
    QPointer<VXHalfRoundBtn> downloadBtn;
    QPointer<VXHalfRoundBtn> exportBtn;
    QPointer<VXHalfRoundBtn> importBtn;
};
