#pragma once
// One function in the list of a settings popup: its name, a selection mark and, for functions
// with details, an arrow. Choosing a row that is not the current function sends its event.
#include "ui/kit/VXModel.h"
#include "ui/kit/table/VXTableCellView.h"

#include <QList>

class QLabel;
class VXImageView;

class VXMouseOptionCVModel : public VXModel
{
    Q_OBJECT
    Q_PROPERTY(bool isSelected READ isSelected WRITE setIsSelected)
    Q_PROPERTY(bool isMouseEntered READ isMouseEntered WRITE setIsMouseEntered)
    Q_PROPERTY(QString eventName READ eventName WRITE setEventName)
    Q_PROPERTY(QString actionKey READ actionKey WRITE setActionKey)
    Q_PROPERTY(QString comment READ comment WRITE setComment)
    VX_MODEL_FIELD(bool, isSelected, setIsSelected)
    VX_MODEL_FIELD(bool, isMouseEntered, setIsMouseEntered)
    VX_MODEL_FIELD(QString, eventName, setEventName)
    VX_MODEL_FIELD(QString, actionKey, setActionKey)
    VX_MODEL_FIELD(QString, comment, setComment)
public:
    using Rows = QList<QSharedPointer<QObject>>;
    static QSharedPointer<VXMouseOptionCVModel> isSelected(bool isSelected, bool isMouseEntered,
                                                           const QString &eventName, const QString &actionKey,
                                                           const Rows &subOptions, const QString &comment);
    // The rows of the details panel; empty for a function without details.
    const Rows &subOptions() const { return m_subOptions; }
    void setSubOptions(const Rows &rows) { m_subOptions = rows; }
    bool hasSubOptions() const { return !m_subOptions.isEmpty(); }

private:
    Rows m_subOptions;
};

class VXMouseOptionCV : public VXTableCellView
{
    Q_OBJECT
public:
    using VXTableCellView::VXTableCellView;
    void setupConfig() override;
    void setViewModel(const QSharedPointer<QObject> &model) override;
    qreal getViewHeight() override { return 40; }
    void didSelect() override;
    bool isChoosableRow() const override { return true; }
    bool isChosenRow() const override { return model && model->isSelected(); }

    QSharedPointer<VXMouseOptionCVModel> model;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Found from outside by the object names optionSelectMark, optionTitle and optionMore.
    VXImageView *selectImageView = nullptr;
    QLabel *titleLabel = nullptr;
    VXImageView *moreImageView = nullptr;
};
