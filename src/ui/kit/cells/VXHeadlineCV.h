/*
 * Pairs a one-field model with the fixed-height row that displays it.
 */
#pragma once
// The headline of a form section.
#include "ui/kit/VXModel.h"
#include "ui/kit/table/VXTableCellView.h"

class QLabel;

class VXHeadlineCVModel : public VXModel
{
    Q_OBJECT
    Q_PROPERTY(QString headline READ headline WRITE setHeadline)
    VX_MODEL_FIELD(QString, headline, setHeadline)
public:
    // Builds a filled model; the overload without arguments is the getter.
    static QSharedPointer<VXHeadlineCVModel> headline(const QString &headline);
};

class VXHeadlineCV : public VXTableCellView
{
    Q_OBJECT
public:
    using VXTableCellView::VXTableCellView;
    void setupConfig() override;
    void setViewModel(const QSharedPointer<QObject> &model) override;
    qreal getViewHeight() override { return 36; }
    QSharedPointer<VXHeadlineCVModel> model;
    // A label despite its name, so it takes no input; null until setupConfig has run.
    QLabel *headlineTf = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
};
