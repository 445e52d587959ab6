#pragma once
// A paragraph of text wrapped over as many lines as it needs; the row is as high as the text.
#include "ui/kit/VXModel.h"
#include "ui/kit/table/VXTableCellView.h"

#include <QColor>

class QLabel;

class VXPopUpDetailCVModel : public VXModel
{
    Q_OBJECT
    Q_PROPERTY(double padding READ padding WRITE setPadding)
    Q_PROPERTY(QString detail READ detail WRITE setDetail)
    Q_PROPERTY(double fontSize READ fontSize WRITE setFontSize)
    Q_PROPERTY(QColor fontColor READ fontColor WRITE setFontColor)
    VX_MODEL_FIELD(double, padding, setPadding)
    VX_MODEL_FIELD(QString, detail, setDetail)
    VX_MODEL_FIELD(double, fontSize, setFontSize)
    VX_MODEL_FIELD(QColor, fontColor, setFontColor)
public:
    static QSharedPointer<VXPopUpDetailCVModel> padding(double padding, const QString &detail, double fontSize,
                                                        const QColor &fontColor);
};

class VXPopUpDetailCV : public VXTableCellView
{
    Q_OBJECT
public:
    using VXTableCellView::VXTableCellView;
    void setViewModel(const QSharedPointer<QObject> &model) override;
    // 20 without text; otherwise the text's height wrapped at the cell width less the padding.
    qreal getViewHeight() override;
    QLabel *label();
    QSharedPointer<VXPopUpDetailCVModel> model;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutLabel();
    QLabel *m_label = nullptr;
};
