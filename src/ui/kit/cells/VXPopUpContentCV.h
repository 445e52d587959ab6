/*
 * Pairs a message model with the row that shows it.
 */
#pragma once
// The centred message of a popup form, wrapped over a few lines.
#include "ui/kit/VXModel.h"
#include "ui/kit/table/VXTableCellView.h"

class QLabel;

class VXPopUpContentCVModel : public VXModel
{
    Q_OBJECT
    Q_PROPERTY(QString content READ content WRITE setContent)
    VX_MODEL_FIELD(QString, content, setContent)
public:
    // Fills a new model; called without arguments, content() is the getter instead.
    static QSharedPointer<VXPopUpContentCVModel> content(const QString &content);
};

class VXPopUpContentCV : public VXTableCellView
{
    Q_OBJECT
public:
    using VXTableCellView::VXTableCellView;
    void setupConfig() override;
    void setViewModel(const QSharedPointer<QObject> &model) override;
    // Fixed and not measured from the text, so a longer message does not make the row grow.
    qreal getViewHeight() override { return 82; }
    QSharedPointer<VXPopUpContentCVModel> model;
    QLabel *contentLabel = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
};
